#include "core/update_decision.h"

#include <gtest/gtest.h>

using namespace symptora;

namespace {

TEST(HandOffBytes, endEveryLineWithCrLfInWindows1252) {
    const struct {
        const char16_t* serverText;
        QByteArray bytes;
    } cases[] = {
        {u"3.6", "3.6\r\n"},
        {u"3.6\n", "3.6\r\n"},
        {u"3.6\r\n", "3.6\r\n"},
        {u"3.6\r\nbeta", "3.6\r\nbeta\r\n"},
        {u"a\rb\n\nc", "a\r\nb\r\n\r\nc\r\n"},
        {u"Été 2026 €", "\xC9t\xE9 2026 \x80\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(handOffBytes(QString::fromUtf16(c.serverText)), c.bytes)
            << QString::fromUtf16(c.serverText).toStdString();
    }
}

TEST(UpdateDecision, handsOverOnlyForAnotherVersionNotRefusedNotFailedTodayNotInstalled) {
    const QDate today(2026, 12, 18);
    const struct {
        const char16_t* server;
        bool updaterExists;
        QByteArray failed;
        QByteArray installed;
        UpdateDecision expected;
    } cases[] = {
        {u"", true, {}, {}, UpdateDecision::Nothing},
        {u"\r\n", true, {}, {}, UpdateDecision::Nothing},
        {u"3.5", true, {}, {}, UpdateDecision::Nothing},
        {u"3.5", false, {}, {}, UpdateDecision::Nothing},
        // A line break or blanks around the text are not another version.
        {u"3.5\r\n", true, {}, {}, UpdateDecision::Nothing},
        {u" 3.5\n", true, {}, {}, UpdateDecision::Nothing},
        {u"3.6", true, {}, {}, UpdateDecision::HandOver},
        {u"3.6", false, {}, {}, UpdateDecision::UpdaterMissing},
        // A refused package is never tried again; a later version is.
        {u"3.6", true, "refused\n2026-01-02\n3.6\r\n", {}, UpdateDecision::AlreadyFailed},
        {u"3.7", true, "refused\n2026-01-02\n3.6\r\n", {}, UpdateDecision::HandOver},
        {u"3.6", false, "refused\n2026-01-02\n3.6\r\n", {}, UpdateDecision::UpdaterMissing},
        // A network or other failure holds the version back for the rest of the day only.
        {u"3.6", true, "network\n2026-12-18\n3.6\r\n", {}, UpdateDecision::AlreadyFailed},
        {u"3.6", true, "network\n2026-12-17\n3.6\r\n", {}, UpdateDecision::HandOver},
        {u"3.6", true, "other\n2026-12-18\n3.6\r\n", {}, UpdateDecision::AlreadyFailed},
        {u"3.6", true, "network\n2027-03-01\n3.6\r\n", {}, UpdateDecision::HandOver},
        {u"3.6", true, "network\nno date\n3.6\r\n", {}, UpdateDecision::HandOver},
        // Written by an earlier updater: the hand-off bytes alone, for a refused package.
        {u"3.6", true, "3.6\r\n", {}, UpdateDecision::AlreadyFailed},
        // Installed once, the same server text never hands over again, even if the label differs.
        {u"3.6", true, {}, "3.6\r\n", UpdateDecision::AlreadyInstalled},
        {u"3.6\n", true, {}, "3.6\r\n", UpdateDecision::AlreadyInstalled},
        {u"3.7", true, {}, "3.6\r\n", UpdateDecision::HandOver},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decideUpdate(QString::fromUtf16(c.server), QStringLiteral("3.5"), c.updaterExists,
                               {c.failed, c.installed}, today),
                  c.expected)
            << QString::fromUtf16(c.server).toStdString() << " updater " << c.updaterExists
            << " failed " << c.failed.toStdString() << " installed " << c.installed.toStdString();
    }
}

} // namespace
