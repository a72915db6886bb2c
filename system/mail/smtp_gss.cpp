// The security packages behind the NTLM and GSSAPI mechanisms, over GSS-API:
// "Negotiate" runs Kerberos V5 (what a SASL GSSAPI server expects), "NTLM"
// the NTLM mechanism where one is installed.
#include <gssapi/gssapi.h>
#include <gssapi/gssapi_ext.h>
#include <gssapi/gssapi_krb5.h>

#include <cstring>

#include "system/mail/smtp_auth_internal.h"

namespace korvane::mail {
namespace {

gss_OID_desc kKerberosOid = {9, const_cast<char*>("\x2a\x86\x48\x86\xf7\x12\x01\x02\x02")};
gss_OID_desc kNtlmOid = {10, const_cast<char*>("\x2b\x06\x01\x04\x01\x82\x37\x02\x02\x0a")};

bool Installed(gss_OID mechanism) {
  OM_uint32 minor = 0;
  gss_OID_set mechanisms = GSS_C_NO_OID_SET;
  if (GSS_ERROR(gss_indicate_mechs(&minor, &mechanisms))) return false;
  int present = 0;
  gss_test_oid_set_member(&minor, mechanism, mechanisms, &present);
  gss_release_oid_set(&minor, &mechanisms);
  return present != 0;
}

gss_buffer_desc Buffer(const void* data, std::size_t length) {
  return gss_buffer_desc{length, const_cast<void*>(data)};
}

std::vector<std::uint8_t> Take(gss_buffer_desc& buffer) {
  OM_uint32 minor = 0;
  const auto* bytes = static_cast<const std::uint8_t*>(buffer.value);
  std::vector<std::uint8_t> out(bytes, bytes + buffer.length);
  gss_release_buffer(&minor, &buffer);
  return out;
}

class GssSecuritySession : public SecuritySession {
 public:
  GssSecuritySession(gss_OID mechanism, const std::string& host) : mechanism_(mechanism) {
    OM_uint32 minor = 0;
    const std::string service = "smtp@" + host;
    gss_buffer_desc text = Buffer(service.data(), service.size());
    gss_import_name(&minor, &text, GSS_C_NT_HOSTBASED_SERVICE, &target_);
  }
  ~GssSecuritySession() override {
    OM_uint32 minor = 0;
    if (context_ != GSS_C_NO_CONTEXT) gss_delete_sec_context(&minor, &context_, GSS_C_NO_BUFFER);
    if (credentials_ != GSS_C_NO_CREDENTIAL) gss_release_cred(&minor, &credentials_);
    if (target_ != GSS_C_NO_NAME) gss_release_name(&minor, &target_);
  }

  std::uint32_t AcquireCredentials(const SecurityIdentity* identity) override {
    OM_uint32 minor = 0;
    gss_OID_set_desc mechanisms = {1, mechanism_};
    if (!identity) {
      // The logon of the running process: its default credentials.
      return GSS_ERROR(gss_acquire_cred(&minor, GSS_C_NO_NAME, GSS_C_INDEFINITE, &mechanisms, GSS_C_INITIATE,
                                        &credentials_, nullptr, nullptr))
                 ? kSecNoCredentials
                 : kSecOk;
    }
    std::string principal = identity->user;
    if (!identity->domain.empty())
      principal = mechanism_ == &kNtlmOid ? identity->domain + "\\" + identity->user : identity->user + "@" + identity->domain;
    gss_buffer_desc text = Buffer(principal.data(), principal.size());
    gss_name_t name = GSS_C_NO_NAME;
    if (GSS_ERROR(gss_import_name(&minor, &text, GSS_C_NT_USER_NAME, &name))) return kSecNoCredentials;
    gss_buffer_desc password = Buffer(identity->password.data(), identity->password.size());
    const OM_uint32 major = gss_acquire_cred_with_password(&minor, name, &password, GSS_C_INDEFINITE, &mechanisms,
                                                           GSS_C_INITIATE, &credentials_, nullptr, nullptr);
    gss_release_name(&minor, &name);
    return GSS_ERROR(major) ? kSecNoCredentials : kSecOk;
  }

  std::uint32_t Step(const std::vector<std::uint8_t>& input, std::vector<std::uint8_t>& output) override {
    OM_uint32 minor = 0;
    gss_buffer_desc in = Buffer(input.data(), input.size());
    gss_buffer_desc out = GSS_C_EMPTY_BUFFER;
    const OM_uint32 major = gss_init_sec_context(
        &minor, credentials_, &context_, target_, mechanism_, GSS_C_MUTUAL_FLAG | GSS_C_INTEG_FLAG, 0,
        GSS_C_NO_CHANNEL_BINDINGS, input.empty() ? GSS_C_NO_BUFFER : &in, nullptr, &out, nullptr, nullptr);
    output = Take(out);
    if (major == GSS_S_COMPLETE) return kSecOk;
    if (major == GSS_S_CONTINUE_NEEDED) return kSecContinueNeeded;
    return kSecLogonDenied;
  }

  bool SecurityLayer(const std::vector<std::uint8_t>& offer, std::vector<std::uint8_t>& answer) override {
    OM_uint32 minor = 0;
    gss_buffer_desc wrapped = Buffer(offer.data(), offer.size());
    gss_buffer_desc plain = GSS_C_EMPTY_BUFFER;
    if (GSS_ERROR(gss_unwrap(&minor, context_, &wrapped, &plain, nullptr, nullptr))) return false;
    const bool offered = Take(plain).size() == 4;
    if (!offered) return false;
    // No security layer, no maximum size, no separate authorisation identity.
    const std::string choice("\x01\x00\x00\x00", 4);
    gss_buffer_desc in = Buffer(choice.data(), choice.size());
    gss_buffer_desc out = GSS_C_EMPTY_BUFFER;
    if (GSS_ERROR(gss_wrap(&minor, context_, 0, GSS_C_QOP_DEFAULT, &in, nullptr, &out))) return false;
    answer = Take(out);
    return true;
  }

 private:
  gss_OID mechanism_;
  gss_name_t target_ = GSS_C_NO_NAME;
  gss_cred_id_t credentials_ = GSS_C_NO_CREDENTIAL;
  gss_ctx_id_t context_ = GSS_C_NO_CONTEXT;
};

}  // namespace

std::unique_ptr<SecuritySession> GssSession(const std::string& package, const std::string& host) {
  gss_OID mechanism = package == "NTLM" ? &kNtlmOid : &kKerberosOid;
  if (!Installed(mechanism)) return nullptr;
  return std::make_unique<GssSecuritySession>(mechanism, host);
}

}  // namespace korvane::mail
