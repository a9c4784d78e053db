# Decoding through the module against the bare libraries; the test encoders make the images.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(WebP REQUIRED)
vantoro_add_benchmark(ImageWrapperBenchmarks
	SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImageWrapperBenchmarks.cpp ${VANTORO_ROOT_DIR}/Tests/Engine/ImageWrapper/ImageTestEncoders.cpp
	LIBS ImageWrapper PNG::PNG JPEG::JPEG WebP::webp)
target_include_directories(ImageWrapperBenchmarks PRIVATE ${VANTORO_ROOT_DIR}/Tests/Engine/ImageWrapper)
