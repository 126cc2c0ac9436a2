# Fixture builders shared by the tests, the sample-library tool, the benchmarks and the fuzzer.
# Included (not added as a folder) by each of them, so it is defined once whichever comes first.
if(TARGET zz_test_support)
    return()
endif()
add_library(zz_test_support STATIC
    ${CMAKE_CURRENT_LIST_DIR}/archive_builder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/codec_pages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hostile_books.cpp
    ${CMAKE_CURRENT_LIST_DIR}/margin_pages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/memory_zip_io.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_images.cpp
    ${CMAKE_CURRENT_LIST_DIR}/panel_layouts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/panel_pages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pdf_pages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rar_builder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/zip_builder.cpp
)
zz_use_header_set(zz_test_support headless)
target_include_directories(zz_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_include_directories(zz_test_support PRIVATE ${PROJECT_SOURCE_DIR}/src/book)
target_compile_definitions(zz_test_support PRIVATE ${ZZ_LIBARCHIVE_DEFINITION})
target_link_libraries(zz_test_support PUBLIC PkgConfig::MINIZIP ZLIB::ZLIB Qt6::Gui)
target_link_libraries(zz_test_support PRIVATE PkgConfig::AVIF PkgConfig::JXL PkgConfig::LIBARCHIVE)
