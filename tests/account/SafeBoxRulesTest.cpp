// The safe box's shared rules: the answer texts, the progress texts, the
// mapping of the set-password and recovery answers, the digit rule and the
// signed recovery address.
#include <gtest/gtest.h>

#include "moduleLobby/account/SafeBox.h"
#include "platform/Crypto.h"
#include "qapFW/util/Config.h"
#include "qapFW/util/UrlTable.h"

namespace {

TEST(SafeBoxTexts, ResultsLookTheSharedColumnUpFirstThenTheKindThenUnknown) {
  struct Case {
    const char* kind;
    int code;
    const char* text;
  } cases[] = {
      {"updateInLayer", -94, "成功"},  // shared column, whatever the kind
      {"timeout", -100, "操作失败,网络超时"},
      {"getbackPwd", -99, "已发送短信,请查收"},
      {"getbackPwd", -98, "手机号与绑定手机号不一致"},
      {"getbackPwd", -97, "短信发送失败"},
      {"getbackPwd", -95, "设置失败"},
      {"onSetPwdAck", -92, "输入格式有误"},
      {"onSetPwdAck", -93, "设置失败"},
      {"onSetPwdAck", -3, "未知错误"},
      {"getbackPwd", 1, "未知错误"},
      {"updateInLayer", 0, "存入成功"},
      {"updateInLayer", -2, "存入金额有误"},
      {"updateInLayer", -3, "非VIP用户不能存入"},
      {"updateInLayer", -4, "您正在游戏中,无法存取金币!请游戏结束后再尝试。"},
      {"updateOutLayer", 0, "领取成功"},
      {"updateOutLayer", -1, "您正在游戏中,无法存取金币!\n请游戏结束后再尝试。"},
      {"updateOutLayer", -3, "取现密码有误"},
      {"updateRecordLayer", -1, "记录为空"},
      {"updateModifyLayer", -2, "原密码有误"},
      {"updateModifyLayer", 0, "修改成功"},
      {"updateModifyLayer", 7, "未知错误"},
      {"nosuchkind", 0, "未知错误"},
  };
  for (const auto& c : cases) EXPECT_EQ(safeResultText(c.kind, c.code), c.text) << c.kind << " " << c.code;
  EXPECT_EQ(safeProgressText("modify"), safeProgressText("his"));
  EXPECT_EQ(safeProgressText("modify"), "正在获取数据，请稍后...");
  EXPECT_EQ(safeProgressText("bind"), "正在绑定手机号，请稍后...");
  EXPECT_EQ(safeProgressText("anything"), "正在处理，请稍后...");
}

TEST(SafeBoxTexts, AnswersAreMappedToTheirResultCodes) {
  EXPECT_EQ(setPwdResultCode(0), -94);
  EXPECT_EQ(setPwdResultCode(-2), -92);
  EXPECT_EQ(setPwdResultCode(-1), -93);
  EXPECT_EQ(setPwdResultCode(-3), -3);
  struct Case {
    Json reply;
    std::optional<int> code;
  } cases[] = {{{{"result", 0}}, -99},   {{{"result", "-2"}}, -98}, {{{"result", -3}}, -97},
               {{{"result", -1}}, -96},  {{{"result", -4}}, -95},   {{{"result", 1}}, 1},
               {{{"result", "ok"}}, {}}, {{{"ret", 0}}, {}},        {Json::array({1}), {}},
               {{{"result", 1e12}}, {}}};
  for (const auto& c : cases) EXPECT_EQ(recoveryResultCode(c.reply), c.code) << c.reply.dump();
  EXPECT_EQ(recoveryResultCode(std::nullopt), std::nullopt);
}

TEST(SafeBoxTexts, DigitsMeanExactlyThatManyDecimalDigits) {
  EXPECT_TRUE(isDigits("123456", 6));
  EXPECT_FALSE(isDigits("12345", 6));
  EXPECT_FALSE(isDigits("12345a", 6));
  EXPECT_FALSE(isDigits("1234567", 6));
  EXPECT_FALSE(isDigits("１２３４５６", 6));  // full-width digits are no digits
  EXPECT_TRUE(isDigits("13800138000", 11));
  EXPECT_FALSE(isDigits("1380013800", 11));
}

TEST(SafeBoxTexts, TheRecoveryAddressIsSignedWithTheRecoveryKey) {
  setSettingsFolder(std::string(DDZ_SOURCE_DIR) + "/res/settings");
  loadConfig();
  getURL();
  const std::string url = safeRecoveryUrl("1001", "13800138000", "tk");
  // md5("pid=1001&phoneno=13800138000&ticket=tk&Key=" + the recovery key of
  // res/settings/keys.json), worked out apart from the client.
  const std::string sign = "6efc34b79b5bdbe13f401de1d61f3fd6";
  EXPECT_NE(url.find("get/casino/safepassword?pid=1001&phoneno=13800138000&ticket=tk&signMsg=" + sign),
            std::string::npos)
      << url;
  EXPECT_EQ(signingKey("recovery").size(), 32u);
  setSettingsFolder("");
}

}  // namespace
