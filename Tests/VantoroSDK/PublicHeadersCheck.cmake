# cmake -DDIR=<Public folder> -P PublicHeadersCheck.cmake: fails when a public header of the plug-in names a
# standard-library type or includes a standard header. Game code includes these headers under the engine's build
# rules, where the plug-in's face is made of engine types only.
file(GLOB_RECURSE Headers ${DIR}/*.h)
set(Found)
foreach(Header ${Headers})
	file(STRINGS ${Header} Lines REGEX "std::|^[ \t]*#[ \t]*include[ \t]*<")
	foreach(Line ${Lines})
		list(APPEND Found "${Header}: ${Line}")
	endforeach()
endforeach()
if(Found)
	list(JOIN Found "\n" Report)
	message(FATAL_ERROR "Standard-library names in public headers:\n${Report}")
endif()
list(LENGTH Headers Count)
message(STATUS "${Count} public headers hold engine types only")
