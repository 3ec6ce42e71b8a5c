# Shared build helpers. Sources are gathered per folder so that adding a file
# needs no edit of a shared list.

# wayvista_sources(<out-var> <dir>...): every .cpp and .h below the folders.
function(wayvista_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# wayvista_export_includes(<target>): the target's users see its own folder
# and nothing else. Headers are named from the top of the tree
# ("platform/gl/SceneView.h"), so each target gets an include root of its own
# under the build tree holding a link to its folder; a module then finds only
# the headers of what it links.
function(wayvista_export_includes target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# wayvista_test_suite(NAME <name> DIRS <dir>... LIBS <lib>... [MAIN gui|widgets] [NEEDS_DISPLAY]
#                     [SCALE_FACTOR <factor>] [SCREEN <width>x<height>])
# One GoogleTest executable per module, registered with CTest, of every .cpp
# and .h below its folders except those of a suite nested there. NEEDS_DISPLAY
# runs the suite on the X display (scripts/test provides a virtual one) for
# tests that draw with OpenGL. SCALE_FACTOR runs the suite with every window
# scaled by that factor, as on a high-density screen. SCREEN gives the
# in-memory test screen another size than 1920 x 1200 pixels.
function(wayvista_test_suite)
  cmake_parse_arguments(ARG "NEEDS_DISPLAY" "NAME;MAIN;SCALE_FACTOR;SCREEN" "DIRS;LIBS" ${ARGN})
  if(NOT ARG_MAIN)
    set(ARG_MAIN gui)
  endif()
  wayvista_sources(sources ${ARG_DIRS})
  # A folder below a suite's own that holds a CMakeLists.txt is another
  # suite's (the settings screens' suite inside the screens' folder).
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE nested_lists CONFIGURE_DEPENDS ${dir}/CMakeLists.txt)
    list(REMOVE_ITEM nested_lists ${dir}/CMakeLists.txt)
    foreach(nested_list IN LISTS nested_lists)
      get_filename_component(nested ${nested_list} DIRECTORY)
      set(own)
      foreach(source IN LISTS sources)
        string(FIND "${source}" "${nested}/" at)
        if(NOT at EQUAL 0)
          list(APPEND own ${source})
        endif()
      endforeach()
      set(sources ${own})
    endforeach()
  endforeach()
  add_executable(${ARG_NAME} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock Qt6::Gui Qt6::Widgets Qt6::Test)
  if(ARG_MAIN STREQUAL "widgets")
    target_compile_definitions(${ARG_NAME} PRIVATE WAYVISTA_TEST_WIDGETS=1)
  endif()
  target_compile_definitions(${ARG_NAME} PRIVATE WAYVISTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(ARG_SCALE_FACTOR)
    target_compile_definitions(${ARG_NAME} PRIVATE WAYVISTA_TEST_SCALE_FACTOR="${ARG_SCALE_FACTOR}")
  endif()
  if(ARG_SCREEN)
    string(REPLACE "x" ";" screen_size ${ARG_SCREEN})
    list(GET screen_size 0 screen_width)
    list(GET screen_size 1 screen_height)
    target_compile_definitions(${ARG_NAME} PRIVATE WAYVISTA_TEST_SCREEN_WIDTH=${screen_width}
                                                   WAYVISTA_TEST_SCREEN_HEIGHT=${screen_height})
  endif()
  # The suites' precompiled headers carry the printers; without them each
  # file includes them first.
  if(NOT WAYVISTA_PRECOMPILED_HEADERS)
    target_compile_options(${ARG_NAME} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/QtPrinters.h)
  endif()
  set(environment)
  if(ARG_NEEDS_DISPLAY)
    set(environment ENVIRONMENT QT_QPA_PLATFORM=xcb)
  endif()
  # The suites that need neither a display nor the whole app also build as
  # one target, for a sanitizer build of them all.
  if(NOT ARG_NEEDS_DISPLAY AND NOT WayvistaApp IN_LIST ARG_LIBS)
    if(NOT TARGET library_test_suites)
      add_custom_target(library_test_suites)
    endif()
    add_dependencies(library_test_suites ${ARG_NAME})
  endif()
  # Each test carries its suite's name as its label (one label: the
  # discovered tests' properties cannot hold a list).
  gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 600 LABELS ${ARG_NAME} ${environment})
endfunction()

# wayvista_benchmark(NAME <name> SOURCES <file>... LIBS <lib>... [OWN_MAIN])
# OWN_MAIN: the sources bring their own main(), e.g. to hold a Qt application
# object that must be gone before the program's statics are destroyed.
function(wayvista_benchmark)
  cmake_parse_arguments(ARG "OWN_MAIN" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${ARG_NAME} PRIVATE benchmark::benchmark_main)
  endif()
endfunction()
