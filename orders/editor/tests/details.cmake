# The Details page, its line menu, margin views and multi-delete dialog.
zarn_add_test(orders_editor_details_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/DetailsTest.cpp
  LIBS zarn_orders_editor zarn_orders_engine_fixture zarn_datasetcmd zarn_testshop zarn_schema Qt6::Test)
