# The main window's Oracle work against the stand-in (tests/oracle/extra.cmake).
foreach(name tst_oracleconnect tst_oracledetail tst_oracleexecute tst_oracletransactions tst_oraclegridfill
             tst_oracleactionsduringwork tst_oracleconnecttimeout tst_oraclestopping
             tst_oracleexitleftbehind tst_oracleexport tst_oraclechanges)
  vemo_use_oracle_standin(${name})
endforeach()
