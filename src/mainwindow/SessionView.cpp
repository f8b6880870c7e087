/*
 * Holds the registered view in a file-local pointer; currentList yields nullptr while none is
 * registered.
 */
#include "mainwindow/SessionView.h"

namespace {
SessionView* pView = nullptr;
}

SessionView* SessionView::current() {
    return pView;
}

void SessionView::SETpView(SessionView* view) {
    pView = view;
}

platform::ListBox* SessionView::currentList(CatalogueList list) {
    return pView ? pView->catalogueList(list) : nullptr;
}
