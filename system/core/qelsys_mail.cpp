#include "system/core/qelsys.h"
#include "system/mail/mail_front_end.h"

namespace korvane {

bool TQelSys::SendEMail(std::int32_t uiParameter, std::int32_t technology, const std::string& recipients,
                        const std::string& subject, const std::string& body, const std::string& attachmentPath,
                        const std::string& source) {
  return mail::SendEMail(*this, {uiParameter, technology, recipients, subject, body, attachmentPath, source});
}

}  // namespace korvane
