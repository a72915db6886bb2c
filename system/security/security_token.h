#pragma once
#include <string>

#include "system/security/security_errors.h"

namespace korvane {

namespace win {
struct TokenData;
}

/// An access token of the platform layer's own (platform/security/token.h):
/// impersonating one never changes the process's operating-system identity, so
/// every rights decision stays in our own access check and rights arrays.
/// COM and DDE clients and user profiles do not exist here and raise 50.
class KORVANE_API CSecurityToken final : public CSecurity, public ISecurityToken {
 public:
  explicit CSecurityToken(SecurityHandle handle);
  ~CSecurityToken() override;

  SidPtr GetLogonSid() override;
  std::uint64_t GetAuthenticationId() override;
  std::uint64_t GetTokenId() override;
  std::uint32_t GetSessionId() override;
  void GetStatistics(TokenStatistics& record) override;
  DaclPtr GetDefaultDacl() override;
  GroupsPtr GetGroups() override;
  std::uint32_t GetImpersonationLevel() override;
  SidPtr GetOwner() override;
  SidPtr GetPrimaryGroup() override;
  PrivilegesPtr GetPrivileges() override;
  void GetSource(TokenSource& record) override;
  std::uint32_t GetTokenType() override;
  SidPtr GetUser() override;
  SecurityHandle GetHandle() override { return handle_; }
  bool IsRestricted() override;
  SecurityHandle GetProfileHandle() override { return 0; }
  void SetOwner(const SidPtr& sid) override;
  void SetPrimaryGroup(const SidPtr& sid) override;
  void SetDefaultDacl(const DaclPtr& dacl) override;
  void EnablePrivilegeName(const std::string& name) override;
  void EnablePrivilegeNameEx(const std::string& name, PrivilegesPtr& previous) override;
  void EnablePrivilege(const PrivilegePtr& privilege) override;
  void EnablePrivilegeEx(const PrivilegePtr& privilege, PrivilegesPtr& previous) override;
  void EnablePrivileges(const PrivilegesPtr& privileges) override;
  void EnablePrivilegesEx(const PrivilegesPtr& privileges, PrivilegesPtr& previous) override;
  void DisablePrivilegeName(const std::string& name) override;
  void DisablePrivilegeNameEx(const std::string& name, PrivilegesPtr& previous) override;
  void DisablePrivilege(const PrivilegePtr& privilege) override;
  void DisablePrivilegeEx(const PrivilegePtr& privilege, PrivilegesPtr& previous) override;
  void DisablePrivileges(const PrivilegesPtr& privileges) override;
  void DisablePrivilegesEx(const PrivilegesPtr& privileges, PrivilegesPtr& previous) override;
  void AdjustPrivileges(const PrivilegesPtr& privileges) override;
  void AdjustPrivilegesEx(const PrivilegesPtr& privileges, PrivilegesPtr& previous) override;
  void AdjustRawPrivileges(SecurityByteView raw) override;
  void AdjustRawPrivilegesEx(SecurityByteView raw, PrivilegesPtr& previous) override;
  bool CheckPrivileges(const PrivilegesPtr& privileges, bool requireAll) override;
  bool CheckPrivilegesEx(const PrivilegesPtr& privileges, PrivilegesPtr& used, bool requireAll) override;
  bool HasPrivilege(const std::string& name) override;
  bool IsMemberOf(const SidPtr& sid) override;
  void Impersonate(SecurityThread thread = 0) override;
  void RevertImpersonation(SecurityThread thread = 0) override;
  void LoadProfile() override;
  void UnloadProfile() override;
  SecurityHandle Detach() override;

  // Class-level constructors.
  static std::shared_ptr<CSecurityToken> FromHandle(SecurityHandle handle);
  /// The current process's token; another process raises 50.
  static std::shared_ptr<CSecurityToken> OpenProcessToken(std::uint32_t desiredAccess, std::uint64_t process = 0);
  static std::shared_ptr<CSecurityToken> OpenThreadTokenRequired(std::uint32_t desiredAccess, SecurityThread thread,
                                                                 bool openAsSelf);
  /// None when the thread has no token.
  static std::shared_ptr<CSecurityToken> OpenThreadToken(std::uint32_t desiredAccess, SecurityThread thread,
                                                         bool openAsSelf);
  static std::shared_ptr<CSecurityToken> OpenEffectiveToken(std::uint32_t desiredAccess);
  static std::shared_ptr<CSecurityToken> OpenEffectiveImpersonationToken(std::uint32_t desiredAccess,
                                                                         std::uint32_t impersonationLevel);
  static std::shared_ptr<CSecurityToken> ImpersonateSelfToken(std::uint32_t desiredAccess,
                                                              std::uint32_t impersonationLevel);
  static std::shared_ptr<CSecurityToken> DuplicateImpersonation(const TokenPtr& token, std::uint32_t impersonationLevel);
  static std::shared_ptr<CSecurityToken> DuplicatePrimary(const TokenPtr& token, std::uint32_t desiredAccess,
                                                          const AttributesPtr& attributes);
  /// Restricted tokens are not made here: 87 without a token, else 50.
  static std::shared_ptr<CSecurityToken> CreateRestricted(const TokenPtr& token, const GroupsPtr& sidsToDisable,
                                                          const PrivilegesPtr& privilegesToDelete,
                                                          const GroupsPtr& restrictingSids);
  /// A log-on through the authenticator of the platform layer (PAM); the
  /// password is wiped once used and never traced. A refused one raises 1326.
  static std::shared_ptr<CSecurityToken> LogonUser(const std::string& userName, const std::string& domain,
                                                   std::string password, std::uint32_t logonType,
                                                   std::uint32_t logonProvider);
  static std::shared_ptr<CSecurityToken> FromComClient(std::uint32_t desiredAccess, bool openAsSelf);
  /// The client of a local socket (the named-pipe stand-in), from its peer credentials.
  static std::shared_ptr<CSecurityToken> FromNamedPipeClient(int pipe, std::uint32_t desiredAccess, bool openAsSelf);
  static std::shared_ptr<CSecurityToken> FromUnsupportedClient();
  static std::shared_ptr<CSecurityToken> FromDdeClient(std::uint64_t conversation, std::uint32_t desiredAccess,
                                                       bool openAsSelf);
  static std::shared_ptr<CSecurityToken> FromDdeClientWindow(std::uint64_t clientWindow, std::uint64_t serverWindow,
                                                             bool openAsSelf, std::uint32_t desiredAccess);

  /// Sets the calling thread's token aside (it runs as itself) and answers it, or 0.
  static SecurityHandle SuspendImpersonation();
  /// Gives the calling thread the token back (0: itself) and closes the handle.
  static void ResumeImpersonation(SecurityHandle handle);

 private:
  std::shared_ptr<win::TokenData> Data();
  void Adjust(const std::vector<PrivilegeEntry>& entries, PrivilegesPtr* previous);
  void SetPrivilegeAttributes(const PrivilegesPtr& privileges, std::uint32_t attributes, PrivilegesPtr* previous);

  SecurityHandle handle_;
};

}  // namespace korvane
