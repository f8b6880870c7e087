/*
 * Each export kind's run, on the export thread, hands this object to its mExport writer and stores
 * the returned outcome as the result.
 */
#include "mainwindow/tExport.h"

#include "mainwindow/mExport.h"

#include <utility>

tExport::tExport(platform::ListBoxSnapshot list, QString target, QStringConverter::Encoding encoding)
    : mList(std::move(list)), mTarget(std::move(target)), mEncoding(encoding) {}

void tExportCSV::run() {
    setResult(mExport::sExportCSV(*this));
}

void tExportTAB::run() {
    setResult(mExport::sExportTAB(*this));
}

void tExportXLS::run() {
    setResult(mExport::sExportXLS(*this));
}
