# The Details page, its line menu, margin views and multi-delete dialog.
zarn_add_test(orders_editor_details_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/DetailsTest.cpp ${PROJECT_SOURCE_DIR}/orders/engine/tests/EngineFixture.cpp
  LIBS zarn_orders_editor zarn_datasetcmd zarn_testshop zarn_schema Qt6::Test)
target_include_directories(orders_editor_details_tests PRIVATE ${PROJECT_SOURCE_DIR}/orders/engine/tests)
