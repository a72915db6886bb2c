// Mobile notification settings: the certificate block, the sealed push
// credentials and the look-ups by application.
#include <string>

#include "foundation/core/variant.h"
#include "system/config/mobile_notifications_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Make;
using testing::Stored;
using testing::TypeOf;

std::shared_ptr<IQelMobileNotificationProp> Prop(const BagPtr& bag = nullptr) {
  return Make<IQelMobileNotificationProp>(GetQelMobileNotificationPropObj, bag);
}

std::uint32_t StoredSize(const BagPtr& bag, const char* key) {
  std::uint8_t type = 0;
  std::uint32_t size = 0;
  return bag->QueryInfoValue(key, &type, &size) ? size : 0;
}

TEST(MobileNotifications, TheCertificateIsAByteBlock) {
  const Variant none = Variant::FromBytes(std::vector<std::uint8_t>(1024, 0xFF));
  auto prop = Prop();
  EXPECT_EQ(prop->GetCertificateFile(), none);
  BagPtr bag = Stored(*prop);
  EXPECT_EQ(TypeOf(bag, "CertificateFile"), HD_BINARY);
  EXPECT_EQ(StoredSize(bag, "CertificateFile"), 1024u);

  prop->SetCertificateFile(Variant::FromBytes({0x30, 0x82, 0x01}));
  EXPECT_EQ(Prop(Stored(*prop))->GetCertificateFile(), Variant::FromBytes({0x30, 0x82, 0x01}));

  struct Case {
    const char* what;
    void (*write)(IDataRegistryMultiValue&);
    bool none;  // loads as the block that stands for none, else as null
  } cases[] = {
      {"an empty block", [](IDataRegistryMultiValue& b) { b.WriteBinary("CertificateFile", nullptr, 0); }, false},
      {"stored as text", [](IDataRegistryMultiValue& b) { b.WriteString("CertificateFile", "x"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bag = NewBag();
    c.write(*bag);
    prop = Prop(bag);
    EXPECT_EQ(prop->GetCertificateFile(), c.none ? none : Variant::Null());
    EXPECT_EQ(TypeOf(Stored(*prop), "CertificateFile"), c.none ? HD_BINARY : 0);
  }
  prop->SetCertificateFile(Variant(std::int32_t{7}));
  EXPECT_EQ(TypeOf(Stored(*prop), "CertificateFile"), 0) << "a value that is not an array has no stored form";
}

TEST(MobileNotifications, PushCredentialsAreSealedAndReadWhole) {
  testing::ScopedCredentialKey key;
  const BagPtr plain = NewBag();
  plain->WriteString("ApplePassword", std::string(300, 'p'));
  plain->WriteString("AndroidAuthKey", "AIza-plain-key");
  auto prop = Prop(plain);
  EXPECT_EQ(prop->GetApplePassword(), std::string(300, 'p'));
  const BagPtr stored = Stored(*prop);
  EXPECT_FALSE(testing::ImageHolds(stored, "ppppp"));
  EXPECT_FALSE(testing::ImageHolds(stored, "AIza"));
  auto again = Prop(stored);
  EXPECT_EQ(again->GetApplePassword(), std::string(300, 'p'));
  EXPECT_EQ(again->GetAndroidAuthKey(), "AIza-plain-key");
  EXPECT_EQ(again->GetAppleActivated(), 40831.0);  // 15 October 2011
}

TEST(MobileNotifications, EntriesAreFoundByApplication) {
  auto list = Make<IQelMobileNotificationProps>(GetQelMobileNotificationPropsObj);
  for (int id : {0, 1, 1}) {
    auto prop = Prop();
    prop->SetApplicationID(id);
    prop->SetAppleCertFileName("app" + std::to_string(list->Count()));
    list->Add(prop, prop);
  }
  EXPECT_EQ(list->IndexOfApplication(1), 1);
  EXPECT_EQ(list->IndexOfApplication(2), -1);
  std::shared_ptr<IQelMobileNotificationProp> found = Prop();
  list->FindApplication(2, found);
  EXPECT_EQ(found, nullptr);
  list->FindApplication(1, found);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetAppleCertFileName(), "app1");
}

}  // namespace
}  // namespace korvane
