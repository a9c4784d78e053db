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
endfunction()
