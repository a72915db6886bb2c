#pragma once
#include <optional>

#include "platform/security/descriptor.h"
#include "system/security/security_errors.h"

namespace korvane {

namespace win {
struct AccessResult;
struct GenericMapping;
}  // namespace win

/// A security descriptor, empty until set; held in absolute form once a part
/// changes, in self-relative form (its exact bytes) when read from bytes.
class KORVANE_API CSecurityDescriptor final : public CSecurity, public ISecurityDescriptor {
 public:
  CSecurityDescriptor();
  ~CSecurityDescriptor() override;

  void Assign(const DescriptorPtr& descriptor) override;
  void SetRawDescriptor(SecurityByteView raw) override;
  void SetSddl(const std::string& text) override;
  void SetOwner(const SidPtr& sid, bool defaulted) override;
  void SetGroup(const SidPtr& sid, bool defaulted) override;
  void SetDaclState(bool present, bool defaulted) override;
  void SetDacl(const DaclPtr& dacl, bool defaulted) override;
  void SetSacl(const SaclPtr& sacl, bool defaulted) override;
  SidPtr GetOwner() override;
  SidPtr GetOwnerEx(bool& defaulted) override;
  SidPtr GetGroup() override;
  SidPtr GetGroupEx(bool& defaulted) override;
  DaclPtr GetDacl() override;
  DaclPtr GetDaclEx(bool& defaulted) override;
  SaclPtr GetSacl() override;
  SaclPtr GetSaclEx(bool& defaulted) override;
  std::string GetSddlFor(std::uint32_t securityInformation) override;
  std::string GetSddl() override;
  std::uint16_t GetControl() override;
  void SetControl(std::uint16_t mask, std::uint16_t bits) override;
  const win::Descriptor& GetAbsolute() override;
  SecurityBytes GetRaw(bool selfRelative) override;
  void CopyTo(std::span<std::uint8_t> buffer) override;
  std::size_t GetLength() override;
  bool AccessCheck(std::uint32_t desiredAccess, const MappingPtr& mapping) override;
  bool AccessCheckToken(const TokenPtr& token, std::uint32_t desiredAccess, const MappingPtr& mapping) override;
  std::uint32_t GetMaximumAccess() override;
  std::uint32_t GetMaximumAccessToken(const TokenPtr& token) override;
  bool IsOwnerDefaulted() override;
  bool IsGroupDefaulted() override;
  bool IsDaclDefaulted() override;
  bool IsSaclDefaulted() override;
  bool IsSelfRelative() override;
  bool IsDaclAutoInherited() override;
  bool IsDaclProtected() override;
  bool IsSaclAutoInherited() override;
  bool IsSaclProtected() override;
  bool HasOwner() override;
  bool HasGroup() override;
  bool IsDaclPresent() override;
  bool IsSaclPresent() override;

  static std::shared_ptr<CSecurityDescriptor> NewDescriptor();
  static std::shared_ptr<CSecurityDescriptor> CopyDescriptor(const DescriptorPtr& descriptor);
  static std::shared_ptr<CSecurityDescriptor> FromRawDescriptor(SecurityByteView raw);
  static std::shared_ptr<CSecurityDescriptor> FromSddl(const std::string& text);

 private:
  win::Descriptor& Absolute();  // made absolute first; created empty when none
  const SecurityBytes& SelfRelativeBytes();
  bool Control(std::uint16_t bits) const { return descriptor_ && (descriptor_->control & bits) == bits; }
  win::AccessResult Check(const TokenPtr& token, std::uint32_t desired, const win::GenericMapping& mapping);

  std::optional<win::Descriptor> descriptor_;
  std::optional<SecurityBytes> selfRelative_;  // held when the descriptor is in self-relative form
};

/// Security attributes: a descriptor (or none) and the handle-inheritance flag.
class KORVANE_API CSecurityAttributes final : public CSecurity, public ISecurityAttributes {
 public:
  CSecurityAttributes();
  ~CSecurityAttributes() override;

  void Assign(const AttributesPtr& attributes) override;
  void SetRawAttributes(const SecurityAttributesRecord& raw) override;
  const SecurityAttributesRecord& GetRawAttributes() override;
  std::size_t GetRawSize() override { return 12; }
  bool GetInheritHandle() override { return inheritHandle_; }
  DescriptorPtr GetDescriptor() override;
  void SetInheritHandle(bool value) override;
  void SetRawDescriptor(SecurityByteView raw) override;
  void SetDescriptor(const DescriptorPtr& descriptor) override;
  void SetDescriptorValue(const DescriptorPtr& descriptor) override;

  static std::shared_ptr<CSecurityAttributes> NewAttributes();
  static std::shared_ptr<CSecurityAttributes> CopyAttributes(const AttributesPtr& attributes);
  static std::shared_ptr<CSecurityAttributes> FromRawAttributes(const SecurityAttributesRecord& raw);
  static std::shared_ptr<CSecurityAttributes> FromDescriptor(const DescriptorPtr& descriptor, bool inheritHandle);

 private:
  std::optional<SecurityAttributesRecord> record_;
  std::shared_ptr<CSecurityDescriptor> descriptor_;
  bool noDescriptor_ = true;
  bool inheritHandle_ = false;
};

}  // namespace korvane
