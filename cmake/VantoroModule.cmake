# Helpers that turn an engine-style module folder (Public/ + Private/) into a CMake target.

# Compile options every target of ours gets.
function(vantoro_target_defaults TARGET)
	target_compile_features(${TARGET} PUBLIC cxx_std_20)
	set_target_properties(${TARGET} PROPERTIES CXX_EXTENSIONS OFF)
	target_compile_options(${TARGET} PRIVATE -Wall -Wextra)
	if(VANTORO_WARNINGS_AS_ERRORS)
		target_compile_options(${TARGET} PRIVATE -Werror)
	endif()
endfunction()

# Generated files per unity batch.
set(VANTORO_REFLECTION_UNITY_BATCH 12)

# Headers that declare reflected types: a line that starts with one of the markup macros. The macro definitions in
# CoreUObject are "#define" lines and never match.
set(VANTORO_REFLECTION_MARKUP "^[ \t]*(UCLASS|USTRUCT|UENUM|UINTERFACE)[ \t]*\\(|^[ \t]*DECLARE_DYNAMIC_")

# vantoro_find_reflected_headers(<OutVar> <Header>...): the headers among the given ones that hold reflection markup.
function(vantoro_find_reflected_headers OUT_VAR)
	set(Reflected)
	foreach(Header ${ARGN})
		file(STRINGS ${Header} Markup REGEX "${VANTORO_REFLECTION_MARKUP}")
		if(Markup)
			list(APPEND Reflected ${Header})
		endif()
	endforeach()
	set(${OUT_VAR} ${Reflected} PARENT_SCOPE)
endfunction()

# vantoro_generate_reflection(<Target> MODULE <Name> HEADERS <Header>... INCLUDE_ROOTS <Dir>... [ENGINE_MODULE])
#
# Runs the header tool over the headers at build time, in one command per module, like the engine's build: it writes
# <Header>.generated.h and <Header>.gen.cpp for each header and <Name>.init.gen.cpp (the package "/Script/<Name>")
# into ${CMAKE_CURRENT_BINARY_DIR}/Generated/<Name>/, a public include folder of the target, and compiles the .gen.cpp
# files into it. Editing a header or the tool runs it again; it rewrites only files whose content changed.
# ENGINE_MODULE holds the module to the rules of the engine's own modules and engine-installed plug-ins.
function(vantoro_generate_reflection TARGET)
	cmake_parse_arguments(ARG "ENGINE_MODULE" "MODULE" "HEADERS;INCLUDE_ROOTS" ${ARGN})
	set(OutputDir ${CMAKE_CURRENT_BINARY_DIR}/Generated/${ARG_MODULE})
	set(Sources ${OutputDir}/${ARG_MODULE}.init.gen.cpp)
	set(Outputs ${Sources})
	foreach(Header ${ARG_HEADERS})
		get_filename_component(Base ${Header} NAME_WLE)
		list(APPEND Outputs ${OutputDir}/${Base}.generated.h ${OutputDir}/${Base}.gen.cpp)
		list(APPEND Sources ${OutputDir}/${Base}.gen.cpp)
	endforeach()

	# The header list goes through a file, so that adding or removing a header re-runs the tool and no command line
	# grows with the module.
	set(ListFile ${OutputDir}/${ARG_MODULE}.headers)
	list(JOIN ARG_HEADERS "\n" ListContent)
	set(OldContent "")
	if(EXISTS ${ListFile})
		file(READ ${ListFile} OldContent)
	endif()
	if(NOT OldContent STREQUAL "${ListContent}\n")
		file(WRITE ${ListFile} "${ListContent}\n")
	endif()

	set(RootArgs)
	foreach(Root ${ARG_INCLUDE_ROOTS})
		list(APPEND RootArgs --include-root ${Root})
	endforeach()
	if(ARG_ENGINE_MODULE)
		list(APPEND RootArgs --engine-module)
	endif()
	add_custom_command(
		OUTPUT ${Outputs}
		COMMAND $<TARGET_FILE:HeaderTool> --module ${ARG_MODULE} --package /Script/${ARG_MODULE} --output ${OutputDir}
			${RootArgs} @${ListFile}
		DEPENDS HeaderTool ${ARG_HEADERS} ${ListFile}
		COMMENT "Generating the reflection code of ${ARG_MODULE}"
		VERBATIM)
	target_sources(${TARGET} PRIVATE ${Sources})
	target_include_directories(${TARGET} PUBLIC $<BUILD_INTERFACE:${OutputDir}>)

	# Each generated file is small and spends nearly all its compile time on the engine headers it includes, so they
	# are compiled in unity batches; the module's own sources still compile one by one.
	vantoro_unity_batches(${TARGET} Reflection ${VANTORO_REFLECTION_UNITY_BATCH} ${Sources})
endfunction()

# vantoro_unity_batches(<Target> <Prefix> <BatchSize> <Source>...): compiles the given sources of the target in unity
# batches of at most BatchSize, named <Prefix><N>; the target's other sources are left alone.
function(vantoro_unity_batches TARGET PREFIX BATCH_SIZE)
	set_target_properties(${TARGET} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
	set(Index 0)
	foreach(Source ${ARGN})
		math(EXPR Batch "${Index} / ${BATCH_SIZE}")
		set_source_files_properties(${Source} TARGET_DIRECTORY ${TARGET} PROPERTIES UNITY_GROUP "${PREFIX}${Batch}")
		math(EXPR Index "${Index} + 1")
	endforeach()
endfunction()

# vantoro_add_module(<Name> [DIR <folder>] [DEPS <modules/libs>...] [PRIVATE_DEPS <modules/libs>...])
#
# Builds one engine module as a shared library named exactly like the module, the way the engine's
# modular build does: one copy of every global (registries, log devices, thread pool) per process,
# and static registration in every object file survives linking. Public/ is the public include
# directory, so sources include "Containers/UnrealString.h" as inside the engine.
function(vantoro_add_module NAME)
	cmake_parse_arguments(ARG "" "DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
	if(NOT ARG_DIR)
		set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR}/${NAME})
	endif()
	file(GLOB_RECURSE Sources CONFIGURE_DEPENDS
		${ARG_DIR}/Private/*.cpp ${ARG_DIR}/Private/*.h ${ARG_DIR}/Public/*.h)
	add_library(${NAME} SHARED ${Sources})
	vantoro_target_defaults(${NAME})
	target_include_directories(${NAME}
		PUBLIC $<BUILD_INTERFACE:${ARG_DIR}/Public>
		PRIVATE ${ARG_DIR}/Private)
	string(TOUPPER ${NAME} UpperName)
	target_compile_definitions(${NAME}
		PUBLIC ${UpperName}_API=DLLEXPORT
		PRIVATE UE_MODULE_NAME="${NAME}")
	target_link_libraries(${NAME} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
	set_target_properties(${NAME} PROPERTIES
		LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib
		VANTORO_MODULE_DIR ${ARG_DIR})

	file(GLOB_RECURSE Headers CONFIGURE_DEPENDS ${ARG_DIR}/Public/*.h ${ARG_DIR}/Private/*.h)
	vantoro_find_reflected_headers(Reflected ${Headers})
	if(Reflected)
		# The stand-in's modules are engine modules, and the plug-in is built as installed with the engine (as a
		# marketplace plug-in is); a game's modules (the showcase) are not.
		set(EngineModule)
		file(RELATIVE_PATH ModulePath ${PROJECT_SOURCE_DIR} ${ARG_DIR})
		if(ModulePath MATCHES "^(Engine|Source)/")
			set(EngineModule ENGINE_MODULE)
		endif()
		vantoro_generate_reflection(${NAME} MODULE ${NAME} HEADERS ${Reflected}
			INCLUDE_ROOTS ${ARG_DIR}/Public ${ARG_DIR}/Private ${EngineModule})
	endif()
	# A module on the object system can gain reflected headers at any edit; its other headers are watched so that the
	# next build configures again and picks them up.
	if("CoreUObject" IN_LIST ARG_DEPS OR "CoreUObject" IN_LIST ARG_PRIVATE_DEPS)
		set(Plain ${Headers})
		if(Reflected)
			list(REMOVE_ITEM Plain ${Reflected})
		endif()
		set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${Plain})
	endif()
endfunction()
