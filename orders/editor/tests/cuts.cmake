# The cuts page, the critical-path page and the data module's critical path.
zarn_add_test(orders_editor_cuts_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CPTemplates.cpp
          ${CMAKE_CURRENT_LIST_DIR}/CriticalPathTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/CriticalPathPageTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/CutsPageTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DemoPagesTest.cpp
  LIBS zarn_orders_editor zarn_orders_engine_fixture zarn_datasetcmd zarn_testshop zarn_schema Qt6::Test)
target_include_directories(orders_editor_cuts_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
