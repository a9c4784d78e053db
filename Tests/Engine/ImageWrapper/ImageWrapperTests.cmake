# The ImageWrapper suite, and its fuzzer when asked for (clang only).
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(WebP REQUIRED)

set(ImageWrapperTestDir ${CMAKE_CURRENT_LIST_DIR})
vantoro_add_test_suite(ImageWrapperTests DIR ${ImageWrapperTestDir}
	LIBS ImageWrapper PNG::PNG JPEG::JPEG WebP::webp GTest::gtest_main)
# The fuzzer's source lives in the suite's folder but is no test.
get_target_property(ImageWrapperTestSources ImageWrapperTests SOURCES)
list(FILTER ImageWrapperTestSources EXCLUDE REGEX "/Fuzz/")
set_target_properties(ImageWrapperTests PROPERTIES SOURCES "${ImageWrapperTestSources}")

if(VANTORO_BUILD_FUZZERS)
	if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
		message(FATAL_ERROR "VANTORO_BUILD_FUZZERS needs clang (libFuzzer)")
	endif()
	# The decoders are instrumented for coverage and checked by AddressSanitizer; the fuzzer program links the driver.
	target_compile_options(ImageWrapper PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
	target_link_options(ImageWrapper PRIVATE -fsanitize=address,undefined)
	add_executable(ImageWrapperFuzzer ${ImageWrapperTestDir}/Fuzz/ImageWrapperFuzzer.cpp)
	vantoro_target_defaults(ImageWrapperFuzzer)
	target_compile_options(ImageWrapperFuzzer PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
	target_link_options(ImageWrapperFuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
	target_link_libraries(ImageWrapperFuzzer PRIVATE ImageWrapper)
endif()
