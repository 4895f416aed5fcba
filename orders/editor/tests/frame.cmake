# The editor's frame: opening, the page-change protocol and the document commands.
zarn_add_test(zarn_orders_editor_frame_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FrameTest.cpp
  LIBS zarn_orders_editor zarn_testshop zarn_schema Qt6::Test)
