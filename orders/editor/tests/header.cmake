# The Header page, driven through a small frame of its own.
zarn_add_test(orders_editor_header_tests
  SOURCES HeaderPageTest.cpp
  LIBS zarn_orders_editor zarn_testshop zarn_schema Qt6::Test)
