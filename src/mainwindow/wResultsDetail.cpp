/*
 * Keeps a single wResultsDetail in a file-level SingleWindow holder: instance() gives it a maker
 * calling the private constructor and a step that runs Event_Open before show, while existing()
 * only asks the holder.
 */
#include "mainwindow/wResultsDetail.h"

#include "platform/SingleWindow.h"

namespace {
platform::SingleWindow<wResultsDetail> gWindow;
} // namespace

wResultsDetail* wResultsDetail::instance() {
    return gWindow.instance([] { return new wResultsDetail(); },
                            [](wResultsDetail* window) {
                                window->Event_Open();
                                window->show();
                            });
}

wResultsDetail* wResultsDetail::existing() {
    return gWindow.existing();
}

wResultsDetail::wResultsDetail()
    : DetailListWindow(nullptr, QStringLiteral("wResultsDetail"), QStringLiteral("View Single Row"),
                       {QStringLiteral("Single Row Detail")}) {}
