# Precompiled Qt headers: the Qt headers nearly every source of the program includes are compiled
# once per build and reused by every library, and once more with QtTest for each folder of tests.
# Off by default: with GCC and debug information the headers come to 160 MB (300 MB with QtTest),
# and reading them into every small source cost more than it saved. A clean build without ccache
# took 20.0 min user + 5.1 min system CPU without them, 22.9 + 16.2 min with them.
option(VEMO_PCH "Precompile the Qt headers the sources share" OFF)

if(VEMO_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  # ccache caches compilations that use a precompiled header only with this sloppiness.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

set(VEMO_QT_PCH_HEADERS
  <QByteArray> <QColor> <QFont> <QImage> <QList> <QObject> <QPainter> <QPixmap> <QPointer> <QRect>
  <QString> <QStringList> <QVariant> <QWidget>
  <functional> <memory> <optional> <vector>)

# The first library to ask makes the precompiled header; the others reuse it.
function(vemo_use_qt_pch target)
  if(NOT VEMO_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY VEMO_QT_PCH_OWNER)
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${VEMO_QT_PCH_HEADERS})
    set_property(GLOBAL PROPERTY VEMO_QT_PCH_OWNER ${target})
  endif()
endfunction()

# The same for test programs, with QtTest. QtTest's headers depend on which Qt modules a program
# links, so the test programs of one folder (which all link the same) share one precompiled header:
# the first program of the folder makes it.
function(vemo_use_test_pch target folder)
  if(NOT VEMO_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY VEMO_TEST_PCH_OWNER_${folder})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${VEMO_QT_PCH_HEADERS} <QTest>)
    set_property(GLOBAL PROPERTY VEMO_TEST_PCH_OWNER_${folder} ${target})
  endif()
endfunction()
