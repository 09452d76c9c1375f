/*
 * Checks two ways of handing content on: mailto addresses built from recipients, subject and body,
 * and a share sheet that mails, opens or copies a list of items. The sheet tests replace the URL
 * opener's handler with one that records addresses. After choosing an action they compare three
 * results: the recorded addresses, the text on the pasteboard and what the completion handler
 * received. The table of actions runs on one home screen, so these records are emptied before each
 * case.
 */
#include "UiTest.h"

#include "platform/foundation/Pasteboard.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/MailComposer.h"
#include "platform/ui/UrlOpener.h"

#include <QAbstractButton>
#include <QUrl>
#include <optional>

using platform::ActivityType;
using platform::ActivityViewController;
using platform::MailComposer;

namespace {

// Empty fields are left out together with their separators: nothing at all gives "mailto:", and an
// empty recipient with a subject gives "mailto:?subject=Hi".
TEST(MailComposer, AddressesCarryEveryFieldPercentEncoded) {
    const struct {
        QStringList recipients;
        QString subject;
        QString body;
        // The exact encoded bytes. Separators inside a value are escaped, while the comma between
        // recipients stays. A plus sign becomes %2B, so "1+1" ends as 1%2B1 and cannot be taken
        // for a space.
        QByteArray mailto;
    } cases[] = {
        {{"feedback@parlune.app"},
         "Parlune(en)1.0.0",
         "\n\nAppName:Parlune\n",
         "mailto:feedback@parlune.app?subject=Parlune%28en%291.0.0&body=%0A%0AAppName%3AParlune%"
         "0A"},
        {{}, {}, {}, "mailto:"},
        {{""}, "Hi", {}, "mailto:?subject=Hi"},
        // Text cannot add fields or end the address early.
        {{"a@b.c?cc=x@y.z"},
         "s&body=spam",
         "x#y",
         "mailto:a@b.c%3Fcc%3Dx@y.z?subject=s%26body%3Dspam&body=x%23y"},
        {{"a@b.c", "d@e.f"}, {}, "Grüße 1+1", "mailto:a@b.c,d@e.f?body=Gr%C3%BC%C3%9Fe%201%2B1"},
    };
    for (const auto& c : cases) {
        const QUrl url = MailComposer::mailtoURL(c.recipients, c.subject, c.body);
        EXPECT_TRUE(url.isValid()) << c.mailto.constData();
        EXPECT_EQ(url.toEncoded(), c.mailto);
    }
    EXPECT_FALSE(MailComposer::canSendMail());
}

class ShareSheet : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window->setRootViewController(home);
        // The handler captures the fixture, so TearDown must put the previous one back before the
        // fixture is destroyed.
        previousOpener = platform::UrlOpener::setHandler([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    void TearDown() override {
        platform::UrlOpener::setHandler(previousOpener);
        UiTest::TearDown();
    }

    std::shared_ptr<ActivityViewController> present(const QList<ActivityType>& excluded = {}) {
        // The first text serves as the mail subject and the rest as its body, one item to a line.
        // The empty variant at the end must add nothing, not even a line break.
        auto sheet = std::make_shared<ActivityViewController>(
            QVariantList{"Share a useful app", "Share a useful app, Parlune",
                         QUrl("https://apps.apple.com/app/id42"), QVariant()});
        sheet->setExcludedActivityTypes(excluded);
        sheet->setCompletionWithItemsHandler([this](std::optional<ActivityType> type, bool done) {
            finished.append({type, done});
        });
        home->present(sheet, false);
        advance(1);
        return sheet;
    }

    platform::Application application;
    std::shared_ptr<platform::ViewController> home = std::make_shared<platform::ViewController>();
    QList<QUrl> opened;
    platform::UrlOpener::Handler previousOpener;
    QList<std::pair<std::optional<ActivityType>, bool>> finished;
};

TEST_F(ShareSheet, OffersWhatADesktopHasLessTheExcludedKinds) {
    EXPECT_EQ(present()->availableActivityTypes(),
              (QList<ActivityType>{ActivityType::Mail, ActivityType::OpenInBrowser,
                                   ActivityType::CopyToPasteboard}));
    home->dismiss(false);
    advance(1);
    // Most of these kinds were not on offer anyway. Of the three offered before, CopyToPasteboard
    // is the one that disappears.
    auto sheet = present({ActivityType::Print, ActivityType::CopyToPasteboard,
                          ActivityType::AssignToContact, ActivityType::SaveToCameraRoll,
                          ActivityType::OpenInIBooks, ActivityType::AddToReadingList});
    EXPECT_EQ(sheet->availableActivityTypes(),
              (QList<ActivityType>{ActivityType::Mail, ActivityType::OpenInBrowser}));
    QStringList buttons;
    // The actions hold one entry more than the available kinds, because Cancel follows them.
    // Without exclusions that puts Cancel at index 3, which the next test relies on.
    for (int i = 0; i < sheet->actions().size(); ++i)
        buttons << sheet->buttonForAction(i)->text();
    EXPECT_EQ(buttons, (QStringList{"Mail", "Open in Browser", "Cancel"}));
}

TEST_F(ShareSheet, EachKindHandsTheItemsOnAndTellsTheCaller) {
    const struct {
        int action;
        std::optional<ActivityType> type;
        QList<QUrl> opened;
        QString copied;
    } cases[] = {
        {0,
         ActivityType::Mail,
         {QUrl::fromEncoded("mailto:?subject=Share%20a%20useful%20app&body=Share%20a%20useful%20"
                            "app%2C%20Parlune%0Ahttps%3A%2F%2Fapps.apple.com%2Fapp%2Fid42")},
         {}},
        {1, ActivityType::OpenInBrowser, {QUrl("https://apps.apple.com/app/id42")}, {}},
        {2,
         ActivityType::CopyToPasteboard,
         {},
         "Share a useful app\nShare a useful app, Parlune\nhttps://apps.apple.com/app/id42"},
        {3, std::nullopt, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // The pasteboard is shared, so text left by an earlier case would otherwise pass for a
        // copy made by this one.
        platform::Pasteboard::general().setString({});
        opened.clear();
        finished.clear();
        auto sheet = present();
        sheet->chooseAction(c.action);
        advance(1);
        // Choosing must also close the sheet, Cancel included, which leaves the home screen free
        // to present the next one.
        EXPECT_EQ(home->presentedViewController(), nullptr);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(platform::Pasteboard::general().string(), c.copied);
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished[0].first, c.type);
        // Completion is reported as true exactly when a kind was chosen; cancelling gives no kind
        // and false.
        EXPECT_EQ(finished[0].second, c.type.has_value());
    }
}

} // namespace
