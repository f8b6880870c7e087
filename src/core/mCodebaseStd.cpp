#include "core/mCodebaseStd.h"

#include "core/mCodeBaseGlv.h"
#include "core/mProgramInfo.h"
#include "platform/Dialogs.h"
#include "platform/DockBadge.h"

namespace mCodebaseStd {
namespace {
const QString kInformationHeading = QStringLiteral("INFORMATION:");
const QString kWarningHeading = QStringLiteral("WARNING:");
const QString kDefaultMailDomain = QStringLiteral("vemo-db.org");
QString pMailDomain;

// The badge's top left corner on the icon's picture.
constexpr int kBadgeLeft = 15;
constexpr int kBadgeTop = 16;

void showMessage(platform::MessageIcon icon, const QString& heading, const QString& text) {
    if (icon == platform::MessageIcon::Note)
        sDrawNoteIconDock();
    else
        sDrawCautionIconDock();
    platform::dialogs().message(icon, heading, text);
    sResetDockIcon();
}
} // namespace

void sSetFileNameConstants() {
    const QString name = mProgramInfo::GETpProgramName();
    mCodeBaseGlv::SETpScreenSettingsFileName(name + "_ScreenSettings.r10");
    mCodeBaseGlv::SETpGeneralSettingsFileName(name + "_GeneralSettings.r10");
    mCodeBaseGlv::SETpLocalCacheFileName(name + "_LocalCache.r10");
    mCodeBaseGlv::SETpKeywordsFileName(name + "_Keywords.r10");
}

void sSetPlatformVariable() {
    mCodeBaseGlv::SETpPlatform(QStringLiteral("M"));
}

QString fParseXMLTypeFile(const QString& source, const QString& tag) {
    const int open = source.indexOf("<" + tag + ">", 0, Qt::CaseInsensitive);
    const int close = source.indexOf("</" + tag + ">", 0, Qt::CaseInsensitive);
    // A line without both tags, or with them the wrong way round, holds no value.
    if (open < 0 || close < 0)
        return QString();
    const int start = open + tag.size() + 2;
    if (close < start)
        return QString();
    return source.mid(start, close - start);
}

void sDisplayInformationMessage(const QString& text) {
    showMessage(platform::MessageIcon::Note, kInformationHeading, text);
}

void sDisplayWarningMessage(const QString& text) {
    showMessage(platform::MessageIcon::Caution, kWarningHeading, text);
}

void sDrawNoteIconDock() {
    if (mCodeBaseGlv::GETpPlatform() == "M")
        platform::drawBadge(platform::Badge::Note, kBadgeLeft, kBadgeTop);
}

void sDrawCautionIconDock() {
    if (mCodeBaseGlv::GETpPlatform() == "M")
        platform::drawBadge(platform::Badge::Caution, kBadgeLeft, kBadgeTop);
}

void sResetDockIcon() {
    if (mCodeBaseGlv::GETpPlatform() == "M")
        platform::resetBadge();
}

QString fMailDomain() {
    if (!pMailDomain.isEmpty())
        return pMailDomain;
    const QString fromEnvironment = qEnvironmentVariable("VEMO_MAIL_DOMAIN");
    return fromEnvironment.isEmpty() ? kDefaultMailDomain : fromEnvironment;
}

void SETpMailDomain(const QString& domain) {
    pMailDomain = domain;
}

QString fSupportAddress() {
    return (mProgramInfo::GETpProgramName() + "." + mCodeBaseGlv::GETpPlatform() + "-" +
            mProgramInfo::GETpProgramVersion() + "-support@" + fMailDomain())
        .toLower();
}

QString fPleaseContactLine() {
    return "Please Contact:  " + fSupportAddress() + " ...";
}

} // namespace mCodebaseStd
