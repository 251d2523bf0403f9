/*
 * Checks how a storable passes its text to and from an attribute of an XML item, and who deletes
 * its context object. Store writes GetText under the key; Restore leads to SetText if the key is
 * there and to SetDefault if it is not, which TextStorable makes visible by counting the calls.
 * Deaths of TrackedObject instances show the ownership.
 */
#include <gtest/gtest.h>

#include "services/YStorable.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/services/TrackedObject.h"

namespace
{
// Keeps a text; counts the calls that restoring makes.
class TextStorable final : public YStorable
{
public:
    YString GetText() override { return text; }
    void SetText(const YString& t) override
    {
        text = t;
        ++setTextCalls;
    }
    bool SetDefault() override
    {
        text = "default";
        ++setDefaultCalls;
        return true;
    }

    YString text = "initial";
    int setTextCalls = 0;
    int setDefaultCalls = 0;
};

TEST(YStorable, StoresUnderItsKey)
{
    TextStorable value;
    EXPECT_EQ(Chars(value.GetKey()), u"value");
    YXMLItem item("band");
    item.SetAttribute("Value", "old");
    // Attribute names match regardless of case, so the store under "value" replaces the text of
    // "Value" and keeps that spelling instead of adding a second attribute.
    value.text = "7";
    EXPECT_TRUE(value.Store(item));
    ASSERT_EQ(item.GetAttributes().Count(), 1) << "the names compare equal";
    EXPECT_EQ(Chars(item.GetAttributes()[0]->name), u"Value");
    EXPECT_EQ(Chars(item.GetAttribute("value", "")), u"7");

    value.SetKey("gain");
    value.text = "-3";
    value.Store(item);
    EXPECT_EQ(Chars(item.GetAttribute("gain", "")), u"-3");
}

TEST(YStorable, RestoreFallsBackToTheDefault)
{
    YXMLItem item("band");
    item.SetAttribute("value", "5");
    TextStorable present;
    present.Restore(item);
    EXPECT_EQ(Chars(present.text), u"5");
    EXPECT_EQ(present.setTextCalls, 1);
    EXPECT_EQ(present.setDefaultCalls, 0);

    TextStorable missing;
    missing.SetKey("other");
    missing.Restore(item);
    EXPECT_EQ(Chars(missing.text), u"default") << "a missing key does not keep the old value";
    EXPECT_EQ(missing.setTextCalls, 0);
    EXPECT_EQ(missing.setDefaultCalls, 1);
}

TEST(YStorable, BaseStoresAnEmptyTextAndIgnoresRestoring)
{
    YStorable base;
    YXMLItem item("x");
    base.Store(item);
    // The fallback "none" does not come back, so the empty text was really stored as an attribute.
    EXPECT_EQ(Chars(item.GetAttribute("value", "none")), u"");
    EXPECT_FALSE(base.SetDefault());
    base.Restore(item);
}

TEST(YStorable, OwnedContextIsDeletedOnce)
{
    int deaths = 0;
    {
        YStorable owner;
        owner.SetDisplayTextFunction(nullptr, new TrackedObject(&deaths),
                                     YStorable::OwnedAttachment);
        owner.SetDisplayTextFunction(nullptr, owner.GetContext(), YStorable::OwnedAttachment);
        EXPECT_EQ(deaths, 0) << "setting the same object again keeps it";
        // This object lives on the stack and is passed without OwnedAttachment, so a delete by the
        // storable would be fatal.
        TrackedObject borrowed(&deaths);
        owner.SetDisplayTextFunction(nullptr, &borrowed, 1);
        EXPECT_EQ(deaths, 1) << "replacing an owned object deletes it";
        owner.SetDisplayTextFunction(nullptr, new TrackedObject(&deaths),
                                     YStorable::OwnedAttachment);
        EXPECT_EQ(deaths, 1) << "a borrowed object is left alone";
    }
    // Locals die in reverse order: first the borrowed object, which makes 2, then the owner
    // together with the object it owns, which makes 3.
    EXPECT_EQ(deaths, 3) << "the owned one with the storable, the borrowed one at its scope end";
}
} // namespace
