# The readers of pictures: picked files turned into a visit's photo and
# thumbnail, and stored photo bytes decoded for the screens (Qt's image
# readers underneath, not instrumented). Seed it with a few small JPEG, PNG,
# GIF and BMP files, one of them with an EXIF orientation.
# The view's colours come along for its placeholder.
wayvista_fuzz_sources(PictureFuzzLayer
  SOURCES ${PROJECT_SOURCE_DIR}/Wayvista/screens/place/PhotoTools.cpp ${PROJECT_SOURCE_DIR}/Wayvista/screens/kit/DataImage.cpp
          ${PROJECT_SOURCE_DIR}/Wayvista/screens/kit/Colors.cpp ${PROJECT_SOURCE_DIR}/Wayvista/AppIdentity.cpp
  LIBS DomainFuzz Qt6::Widgets Qt6::Concurrent)
wayvista_fuzzer(picture_fuzzer ${CMAKE_CURRENT_LIST_DIR}/PictureFuzzer.cpp PictureFuzzLayer)
