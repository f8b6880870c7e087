#pragma once

#include <QString>

// Shared routines of the program: file names and platform code, the tag parser of the preference
// files, and the information and warning message boxes.
namespace mCodebaseStd {

// The line end that joins the lines of the program's messages and files.
inline const QString EndOfLine = QStringLiteral("\n");

void sSetFileNameConstants();
void sSetPlatformVariable();

// The text between <tag> and </tag> in source; tags match without regard to letter case.
QString fParseXMLTypeFile(const QString& source, const QString& tag);

// Modal message boxes headed "INFORMATION:" and "WARNING:", with a badge on the program's icon
// while they show.
void sDisplayInformationMessage(const QString& text);
void sDisplayWarningMessage(const QString& text);
void sDrawNoteIconDock();
void sDrawCautionIconDock();
void sResetDockIcon();

// The maker's mail domain (a setting: VEMO_MAIL_DOMAIN, else the program's own).
QString fMailDomain();
void SETpMailDomain(const QString& domain);
// The support address, e.g. vemo.m-1.0.0-support@<domain>, in lower case without "mailto:".
QString fSupportAddress();
// "Please Contact:  " + the support address + " ...": the closing line of start-up warnings.
QString fPleaseContactLine();

} // namespace mCodebaseStd
