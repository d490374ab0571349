# Included by the clang project that run_fuzz.cmake writes: the slip engine and the return
# reader fuzzer, built with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core)

set(sanitizers address,undefined)
file(GLOB engine_sources CONFIGURE_DEPENDS
     ${ZUDU_SOURCE_DIR}/src/slips/engine/*.cpp ${ZUDU_SOURCE_DIR}/src/slips/banks/*.cpp
     ${ZUDU_SOURCE_DIR}/src/platform/text/*.cpp)
add_library(fuzz_engine STATIC ${engine_sources} ${ZUDU_SOURCE_DIR}/src/platform/db/Currency.cpp)
target_include_directories(fuzz_engine PUBLIC ${ZUDU_SOURCE_DIR}/src ${ZUDU_SOURCE_DIR}/tests)
target_link_libraries(fuzz_engine PUBLIC Qt6::Core)
target_compile_options(fuzz_engine PUBLIC -fsanitize=fuzzer-no-link,${sanitizers}
                       -fno-sanitize-recover=all -fno-omit-frame-pointer)

add_executable(fuzz_return_reader ${ZUDU_SOURCE_DIR}/tests/fuzz/fuzz_return_reader.cpp)
target_link_libraries(fuzz_return_reader PRIVATE fuzz_engine)
target_link_options(fuzz_return_reader PRIVATE -fsanitize=fuzzer,${sanitizers})
