# The readers of pictures: picked files turned into a visit's photo and
# thumbnail, and stored photo bytes decoded for the screens (Qt's image
# readers and libpng underneath, not instrumented). Seeds: fuzz/seeds/picture.
# The view's colours come along for its placeholder, and the role it reports
# to screen readers.
find_package(PNG REQUIRED)
wayvista_fuzz_sources(PictureFuzzLayer
  SOURCES ${PROJECT_SOURCE_DIR}/Wayvista/screens/place/PhotoTools.cpp ${PROJECT_SOURCE_DIR}/Wayvista/screens/kit/DataImage.cpp
          ${PROJECT_SOURCE_DIR}/Wayvista/screens/kit/PictureDecoding.cpp
          ${PROJECT_SOURCE_DIR}/Wayvista/screens/kit/PngScaledReading.cpp
          ${PROJECT_SOURCE_DIR}/Wayvista/screens/kit/Colors.cpp ${PROJECT_SOURCE_DIR}/Wayvista/AppIdentity.cpp
          ${PROJECT_SOURCE_DIR}/platform/access/AccessibleRole.cpp
  LIBS DomainFuzz PlatformLook Qt6::Widgets Qt6::Concurrent PNG::PNG)
wayvista_fuzzer(picture_fuzzer ${CMAKE_CURRENT_LIST_DIR}/PictureFuzzer.cpp PictureFuzzLayer)
