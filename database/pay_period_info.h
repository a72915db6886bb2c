#pragma once
// The pay-period information object: pay-period dates and period settings of
// one employee or pay-period class, carried between modules. It computes
// nothing: callers set every field; it keeps them and writes and reads them
// as one line of text that time-card results embed.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"
#include "foundation/time/datetime.h"

namespace korvane {

class KORVANE_API IQelPayPeriodInfo : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{699D4B81-1432-4F73-A6D5-FA9C2E28EECF}");
  ~IQelPayPeriodInfo() override;
  virtual TDateTime GetPrevStart() = 0;
  virtual void SetPrevStart(TDateTime value) = 0;
  virtual TDateTime GetPrevEnd() = 0;
  virtual void SetPrevEnd(TDateTime value) = 0;
  virtual TDateTime GetCurrStart() = 0;
  virtual void SetCurrStart(TDateTime value) = 0;
  virtual TDateTime GetCurrEnd() = 0;
  virtual void SetCurrEnd(TDateTime value) = 0;
  virtual TDateTime GetNextStart() = 0;
  virtual void SetNextStart(TDateTime value) = 0;
  virtual TDateTime GetNextEnd() = 0;
  virtual void SetNextEnd(TDateTime value) = 0;
  virtual TDateTime GetNextPost() = 0;
  virtual void SetNextPost(TDateTime value) = 0;
  virtual bool GetPosted() = 0;
  virtual void SetPosted(bool value) = 0;
  virtual std::int16_t GetLC_PayPeriodLength() = 0;
  virtual void SetLC_PayPeriodLength(std::int16_t value) = 0;
  virtual bool GetLC_TimeCardSecure() = 0;
  virtual void SetLC_TimeCardSecure(bool value) = 0;
  virtual bool GetLC_WasApproved() = 0;
  virtual void SetLC_WasApproved(bool value) = 0;
  virtual bool GetLC_WasEmployeeApproved() = 0;
  virtual void SetLC_WasEmployeeApproved(bool value) = 0;
  virtual TDateTime GetThisPERStart() = 0;
  virtual void SetThisPERStart(TDateTime value) = 0;
  virtual TDateTime GetThisPEREnd() = 0;
  virtual void SetThisPEREnd(TDateTime value) = 0;
  /// The one-line text form, ended by a carriage return.
  virtual void AsText(std::string& text) = 0;
  /// Reads the text form: tokens before "TQelPayPeriodInfo" are skipped,
  /// missing positions keep their fields; a token that does not convert
  /// raises EConvertError (the fields before it keep their new values).
  virtual void FromText(std::string_view text) = 0;
  virtual std::int32_t GetPayClassOption() = 0;
  virtual void SetPayClassOption(std::int32_t value) = 0;
  virtual std::int16_t GetPayClassNum() = 0;
  virtual void SetPayClassNum(std::int16_t value) = 0;
  virtual void GetPayClassName(std::string& name) = 0;
  virtual void SetPayClassName(std::string_view name) = 0;
  virtual std::int16_t GetCompType() = 0;
  virtual void SetCompType(std::int16_t value) = 0;
};

/// Created empty: every field zero, false or empty.
class KORVANE_API TQelPayPeriodInfo : public IQelPayPeriodInfo {
 public:
  TQelPayPeriodInfo();
  ~TQelPayPeriodInfo() override;
  TDateTime GetPrevStart() override { return prevStart_; }
  void SetPrevStart(TDateTime value) override { prevStart_ = value; }
  TDateTime GetPrevEnd() override { return prevEnd_; }
  void SetPrevEnd(TDateTime value) override { prevEnd_ = value; }
  TDateTime GetCurrStart() override { return currStart_; }
  void SetCurrStart(TDateTime value) override { currStart_ = value; }
  TDateTime GetCurrEnd() override { return currEnd_; }
  void SetCurrEnd(TDateTime value) override { currEnd_ = value; }
  TDateTime GetNextStart() override { return nextStart_; }
  void SetNextStart(TDateTime value) override { nextStart_ = value; }
  TDateTime GetNextEnd() override { return nextEnd_; }
  void SetNextEnd(TDateTime value) override { nextEnd_ = value; }
  TDateTime GetNextPost() override { return nextPost_; }
  void SetNextPost(TDateTime value) override { nextPost_ = value; }
  bool GetPosted() override { return posted_; }
  void SetPosted(bool value) override { posted_ = value; }
  std::int16_t GetLC_PayPeriodLength() override { return payPeriodLength_; }
  void SetLC_PayPeriodLength(std::int16_t value) override { payPeriodLength_ = value; }
  bool GetLC_TimeCardSecure() override { return timeCardSecure_; }
  void SetLC_TimeCardSecure(bool value) override { timeCardSecure_ = value; }
  bool GetLC_WasApproved() override { return wasApproved_; }
  void SetLC_WasApproved(bool value) override { wasApproved_ = value; }
  bool GetLC_WasEmployeeApproved() override { return wasEmployeeApproved_; }
  void SetLC_WasEmployeeApproved(bool value) override { wasEmployeeApproved_ = value; }
  TDateTime GetThisPERStart() override { return thisStart_; }
  void SetThisPERStart(TDateTime value) override { thisStart_ = value; }
  TDateTime GetThisPEREnd() override { return thisEnd_; }
  void SetThisPEREnd(TDateTime value) override { thisEnd_ = value; }
  void AsText(std::string& text) override;
  void FromText(std::string_view text) override;
  std::int32_t GetPayClassOption() override { return payClassOption_; }
  void SetPayClassOption(std::int32_t value) override { payClassOption_ = value; }
  std::int16_t GetPayClassNum() override { return payClassNum_; }
  void SetPayClassNum(std::int16_t value) override { payClassNum_ = value; }
  void GetPayClassName(std::string& name) override { name = payClassName_; }
  void SetPayClassName(std::string_view name) override { payClassName_ = name; }
  std::int16_t GetCompType() override { return compType_; }
  void SetCompType(std::int16_t value) override { compType_ = value; }

 private:
  TDateTime prevStart_ = 0, prevEnd_ = 0, currStart_ = 0, currEnd_ = 0, nextStart_ = 0, nextEnd_ = 0, nextPost_ = 0,
            thisStart_ = 0, thisEnd_ = 0;
  bool posted_ = false, timeCardSecure_ = false, wasApproved_ = false, wasEmployeeApproved_ = false;
  std::int32_t payClassOption_ = 0;
  std::int16_t payPeriodLength_ = 0, payClassNum_ = 0, compType_ = 0;
  std::string payClassName_;
};

}  // namespace korvane
