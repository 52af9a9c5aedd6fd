# The fuzzer of scripts/fuzz. Every build compiles its sources and tests its targets; only one with
# RQAU_LIBFUZZER links it.
rqau_folder(rqau_fuzz_targets OBJECT fuzz/targets USES rqau_test_procedures)
rqau_folder(rqau_fuzz_driver OBJECT fuzz/driver USES rqau_fuzz_targets)
rqau_tests(fuzz fuzz FLAT USES rqau_fuzz_targets rqau_test_procedures)

set(RQAU_LIBFUZZER "" CACHE FILEPATH "libFuzzer's archive without main")
if(RQAU_LIBFUZZER)
  add_executable(fuzz)
  target_link_libraries(fuzz PRIVATE rqau_fuzz_driver rqau_fuzz_targets rqau_test_procedures
                                     ${RQAU_LIBFUZZER})
  set_target_properties(fuzz PROPERTIES ENABLE_EXPORTS ON)

  # The code that reads, or works on what was read, tells the fuzzer which way it went: see
  # fuzz/driver/coverage.cpp. The rest is left alone, since every block that tells costs time.
  set(src ${PROJECT_SOURCE_DIR}/src)
  file(GLOB readers ${src}/platform/values/*.cpp ${src}/platform/os/file.cpp
       ${src}/platform/db/sql/*.cpp ${src}/platform/db/*/*_dialect.cpp
       ${src}/suite/framework/history.cpp ${src}/module/increases/*.cpp
       ${src}/module/withholding/*average*.cpp ${src}/module/reassign/equivalence_file.cpp
       ${src}/module/special/web_request_run.cpp ${src}/module/special/contract_*.cpp)
  set_source_files_properties(${readers} DIRECTORY ${src} PROPERTIES COMPILE_OPTIONS
                              "-Og;-fsanitize-coverage=trace-pc,trace-cmp")
  foreach(target rqau_values rqau_os rqau_db rqau_suite fuzz)
    target_link_options(${target} PRIVATE LINKER:--wrap=__sanitizer_cov_trace_pc)
  endforeach()
endif()
