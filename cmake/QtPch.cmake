# Precompiled Qt headers (filled in below).
function(vemo_use_qt_pch target)
endfunction()
