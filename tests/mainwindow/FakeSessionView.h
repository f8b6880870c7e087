#pragma once

// A stand-in for the main window as the session flows see it: it records what they show, and gives
// them a grid, an editor text and logon values of the test's own. It is the registered view while it
// exists. No main window is made.
#include "mainwindow/SessionView.h"
#include "platform/ListBox.h"

#include <QStringList>

class FakeSessionView : public SessionView {
  public:
    QStringList statuses;
    bool busy = false;
    bool connected = false;
    QueryTab tab = QueryTab::Query;
    QString resultText;
    QueryText editor;
    ServerLogon logon;
    platform::ListBox grid;

    FakeSessionView() { SessionView::SETpView(this); }
    ~FakeSessionView() override {
        if (SessionView::current() == this)
            SessionView::SETpView(nullptr);
    }

    void showStatus(const QString& text) override { statuses << text; }
    void addToStatus(const QString& note) override { statuses << statuses.value(statuses.size() - 1) + note; }
    QString statusShown() const override { return statuses.value(statuses.size() - 1); }
    void showBusy(bool on) override { busy = on; }
    void showConnected(bool on) override { connected = on; }
    bool connectedShown() const override { return connected; }
    platform::ListBox* resultsGrid() override { return &grid; }
    void showResultText(const QString& text) override { resultText = text; }
    void showQueryTab(QueryTab shown) override { tab = shown; }
    platform::ListBox* catalogueList(CatalogueList) override { return nullptr; }
    QueryText queryText() const override { return editor; }
    FetchChoice fetchChoice() const override { return FetchChoice::User; }
    ServerLogon serverLogon() const override { return logon; }
};
