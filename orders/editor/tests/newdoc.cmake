zarn_add_test(orders_editor_newdoc_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/NewDocFixture.cpp ${CMAKE_CURRENT_SOURCE_DIR}/NewDocDialogTest.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/NotesPageTest.cpp
  LIBS zarn_orders_editor zarn_testshop zarn_schema Qt6::Test)
