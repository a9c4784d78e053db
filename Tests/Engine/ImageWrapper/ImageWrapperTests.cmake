# The ImageWrapper suite, and its fuzzer in a fuzzing build.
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
	add_executable(ImageWrapperFuzzer ${ImageWrapperTestDir}/Fuzz/ImageWrapperFuzzer.cpp)
	vantoro_target_defaults(ImageWrapperFuzzer)
	target_compile_options(ImageWrapperFuzzer PRIVATE -fsanitize=fuzzer)
	target_link_options(ImageWrapperFuzzer PRIVATE -fsanitize=fuzzer)
	target_link_libraries(ImageWrapperFuzzer PRIVATE ImageWrapper)
endif()
