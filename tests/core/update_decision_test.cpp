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

TEST(UpdateDecision, handsOverOnlyForAnotherVersionTheUpdaterHasNotFailedOn) {
    const struct {
        const char16_t* server;
        bool updaterExists;
        QByteArray failed;
        UpdateDecision expected;
    } cases[] = {
        {u"", true, {}, UpdateDecision::Nothing},
        {u"3.5", true, {}, UpdateDecision::Nothing},
        {u"3.5", false, {}, UpdateDecision::Nothing},
        // The whole text counts: a trailing line break is another version.
        {u"3.5\r\n", true, {}, UpdateDecision::HandOver},
        {u"3.6", true, {}, UpdateDecision::HandOver},
        {u"3.6", false, {}, UpdateDecision::UpdaterMissing},
        {u"3.6", true, "3.6\r\n", UpdateDecision::AlreadyFailed},
        {u"3.7", true, "3.6\r\n", UpdateDecision::HandOver},
        {u"3.6", false, "3.6\r\n", UpdateDecision::UpdaterMissing},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decideUpdate(QString::fromUtf16(c.server), QStringLiteral("3.5"), c.updaterExists,
                               c.failed),
                  c.expected)
            << QString::fromUtf16(c.server).toStdString() << " updater " << c.updaterExists
            << " failed " << c.failed.toStdString();
    }
}

} // namespace
