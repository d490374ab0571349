# Builds the fuzz target with clang (a project of its own, so the g++ build never sees clang flags)
# and runs it for a bounded time over the seed corpus. Any crash or sanitizer report fails the test.
set(project_dir ${WORK_DIR}/project)
set(build_dir ${WORK_DIR}/clang)
file(WRITE ${project_dir}/CMakeLists.txt
     "cmake_minimum_required(VERSION 3.25)\n"
     "project(ZuduFuzz LANGUAGES CXX)\n"
     "include(\"${ZUDU_SOURCE_DIR}/tests/fuzz/FuzzProject.cmake\")\n")

if(NOT EXISTS ${build_dir}/build.ninja)
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${project_dir} -B ${build_dir} -G Ninja
                            -DCMAKE_CXX_COMPILER=${CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
                            -DZUDU_SOURCE_DIR=${ZUDU_SOURCE_DIR}
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "configuring the fuzz build failed")
    endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${build_dir} -j 2 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "building the fuzz target failed")
endif()

# New inputs go to the working corpus; the seeds in the source tree stay untouched.
file(MAKE_DIRECTORY ${WORK_DIR}/corpus)
execute_process(COMMAND ${build_dir}/fuzz_return_reader -max_total_time=${SECONDS} -timeout=10
                        -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1
                        ${WORK_DIR}/corpus ${ZUDU_SOURCE_DIR}/tests/fuzz/corpus
                RESULT_VARIABLE rc WORKING_DIRECTORY ${WORK_DIR})
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the return reader fuzzer found a fault (exit ${rc}); the crash input is in ${WORK_DIR}")
endif()
