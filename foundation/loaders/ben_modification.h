#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/core/api.h"
#include "foundation/time/datetime.h"
#include "foundation/core/guid.h"
#include "foundation/collections/qel_lists.h"

namespace korvane {

/// One change of one benefit's balance, handed between the employee object,
/// the query layer and the time-card results. Getters answer the field,
/// setters store it, nothing more.
class KORVANE_API IQelBenModificationEntry : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{3AD5D62C-234B-4D3D-ADDF-77A4E0B54827}");
  ~IQelBenModificationEntry() override;

  virtual std::int32_t GetBenefitNumber() = 0;
  virtual void SetBenefitNumber(std::int32_t benefitNumber) = 0;
  /// What kind of change: 303 is a supplied annual balance.
  virtual std::int32_t GetModificationCode() = 0;
  virtual void SetModificationCode(std::int32_t modificationCode) = 0;
  /// Hours or balance of the change.
  virtual float GetAmount() = 0;
  virtual void SetAmount(float amount) = 0;
  virtual TDateTime GetDate() = 0;
  virtual void SetDate(TDateTime date) = 0;
  virtual std::string GetText() = 0;
  virtual void SetText(std::string text) = 0;
  virtual bool GetFlag() = 0;
  virtual void SetFlag(bool flag) = 0;
};

/// A plain interface list whose entries are IQelBenModificationEntry references.
class KORVANE_API IQelBenModificationList : public virtual IQelSimpleList {
 public:
  static constexpr Guid IID = Guid::Parse("{A730832E-DE90-4F87-A79D-8EB4C283F5F8}");
  ~IQelBenModificationList() override;
};

class KORVANE_API TQelBenModificationEntry : public virtual IQelBenModificationEntry {
 public:
  TQelBenModificationEntry(std::int32_t benefitNumber, std::int32_t modificationCode, float amount, TDateTime date);
  ~TQelBenModificationEntry() override;

  /// A new entry with empty text and a false flag.
  static std::shared_ptr<IQelBenModificationEntry> CreateObj(std::int32_t benefitNumber, std::int32_t modificationCode,
                                                             float amount, TDateTime date);

  std::int32_t GetBenefitNumber() override;
  void SetBenefitNumber(std::int32_t benefitNumber) override;
  std::int32_t GetModificationCode() override;
  void SetModificationCode(std::int32_t modificationCode) override;
  float GetAmount() override;
  void SetAmount(float amount) override;
  TDateTime GetDate() override;
  void SetDate(TDateTime date) override;
  std::string GetText() override;
  void SetText(std::string text) override;
  bool GetFlag() override;
  void SetFlag(bool flag) override;

 private:
  std::int32_t benefitNumber_;
  std::int32_t modificationCode_;
  float amount_;
  TDateTime date_;
  std::string text_;
  bool flag_ = false;
};

class KORVANE_API TQelBenModificationList : public TQelSimpleList, public virtual IQelBenModificationList {
 public:
  TQelBenModificationList();
  ~TQelBenModificationList() override;

  /// A new empty list.
  static std::shared_ptr<IQelBenModificationList> CreateObj();
};

}  // namespace korvane
