# These tests drive the windows from the main window (its toolbar, popups and menus), so they link
# it as well as the windows.
foreach(test tst_helpwindow tst_scriptswindow tst_serverswindow)
  target_link_libraries(${test} PRIVATE vemo_mainwindow)
endforeach()
