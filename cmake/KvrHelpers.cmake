# Adds every sub-folder of the current source folder that has a CMakeLists.txt.
function(kvr_add_subdirectories)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# kvr_add_test(NAME LIBS lib... SUPPORT file...): one GoogleTest executable from every .cpp of
# the current folder (sub-folders are suites of their own), with the named sources of
# tests/support, whose headers every test can include.
function(kvr_add_test name)
    cmake_parse_arguments(ARG "" "" "LIBS;SUPPORT" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(TRANSFORM ARG_SUPPORT PREPEND ${KVR_TEST_SUPPORT_DIR}/)
    add_executable(${name} ${sources} ${ARG_SUPPORT})
    target_include_directories(${name} PRIVATE ${KVR_TEST_SUPPORT_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    kvr_module(${name} ${name})
    target_compile_definitions(${name} PRIVATE KVR_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}")
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "KVR_PACKAGES_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()

# kvr_add_fuzzer(NAME SOURCE src CORPUS dir LIBS lib...): a libFuzzer target with KVR_FUZZ,
# otherwise a replayer that feeds every file of the corpus once; the replay runs as a test.
function(kvr_add_fuzzer name)
    cmake_parse_arguments(ARG "" "SOURCE;CORPUS" "LIBS" ${ARGN})
    if(KVR_FUZZ)
        add_executable(${name} ${ARG_SOURCE})
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        # Harness parts only libFuzzer runs (custom mutators, caps that trade depth for speed).
        target_compile_definitions(${name} PRIVATE KVR_LIBFUZZER=1)
    else()
        add_executable(${name} ${ARG_SOURCE} ${CMAKE_SOURCE_DIR}/fuzz/ReplayMain.cpp)
        add_test(NAME ${name}_replay COMMAND ${name} ${ARG_CORPUS})
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    kvr_module(${name} ${name})
endfunction()

# kvr_module(TARGET NAME): gives the target its module record (handle, no resources). Packages
# with resources get theirs from kvr_add_resources instead.
function(kvr_module target name)
    set(KVR_MODULE_NAME ${name})
    set(KVR_MODULE_RESOURCES "")
    set(KVR_MODULE_TABLE "nullptr")
    set(KVR_MODULE_COUNT "0")
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_module.cpp)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/Module.cpp.in ${out} @ONLY)
    target_sources(${target} PRIVATE ${out})
    set_property(TARGET ${target} PROPERTY KVR_MODULE_SOURCE ${out})
endfunction()

# kvr_add_resources(TARGET DIR): compiles the resources folder DIR (see tools/rescomp/README.md)
# into the target's module record, in place of the one kvr_module gave it. The module is named
# after the target.
function(kvr_add_resources target dir)
    if(NOT IS_DIRECTORY ${dir})
        message(WARNING "kvr_add_resources(${target}): ${dir} is not a folder; ${target} has no resources")
        return()
    endif()
    get_property(previous TARGET ${target} PROPERTY KVR_MODULE_SOURCE)
    if(previous)
        get_property(sources TARGET ${target} PROPERTY SOURCES)
        list(REMOVE_ITEM sources ${previous})
        set_property(TARGET ${target} PROPERTY SOURCES ${sources})
    endif()
    file(GLOB inputs CONFIGURE_DEPENDS ${dir}/*)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
    add_custom_command(
        OUTPUT ${out}
        COMMAND kvr_rescomp --name ${target} --template ${CMAKE_SOURCE_DIR}/cmake/Module.cpp.in
                --output ${out} ${dir}
        DEPENDS kvr_rescomp ${inputs} ${CMAKE_SOURCE_DIR}/cmake/Module.cpp.in
        COMMENT "Compiling the resources of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${out})
    set_property(TARGET ${target} PROPERTY KVR_MODULE_SOURCE ${out})
endfunction()

# kvr_package_library(TARGET): a package library shows the host its entry point and the other
# packages and programs the interface its headers declare (see KVR_SHARED in rtl/System.h);
# every other call inside the library binds to its own function, which keeps loading it cheap.
function(kvr_package_library target)
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden
                                               VISIBILITY_INLINES_HIDDEN ON)
    # Data stays preemptible: a program that reads a package's variable has its own copy of it
    # (a copy relocation), and the package must use that one too.
    target_link_options(${target} PRIVATE -Wl,--dynamic-list-data
                        -Wl,--dynamic-list=${CMAKE_SOURCE_DIR}/cmake/PackageShared.list)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
                 ${CMAKE_SOURCE_DIR}/cmake/PackageShared.list)
endfunction()
