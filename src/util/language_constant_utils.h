// The text ids and texts that have fixed names. Screens use the generated `text::` names of content/text.
#pragma once

// The ids are strings of digits and have to stay strings: each is above 2147483647, the most a
// 32-bit int holds. Compare two constants as std::string_view, since == between character pointers
// compares addresses and not text.
class LanguageConstantUtils {
 public:
  static constexpr const char* CANCEL = "30000500190";
  static constexpr const char* CONFIRM = "30000200070";
  static constexpr const char* OK = "30000200210";
  // The prefix OthLanguage doesn't tell what a value is: 5, 10 and 25 hold ids, while 1 and 14
  // below hold text. Both have the same type, so the compiler won't notice one used for the other.
  static constexpr const char* OthLanguage5 = "10000000000";
  static constexpr const char* OthLanguage10 = "30019000591";
  static constexpr const char* OthLanguage25 = "30050000860";
  static constexpr const char* SignSevenRewarded_DesText = "30000400140";
  static constexpr const char* SignSevenRewarded_RewardedBtnText = "30000400150";
  static constexpr const char* SignSevenRewarded_RewardedDes = "30000400160";
  // The names don't follow the order of the ids: this one ends in 130, just before the 140 of the
  // first in the group.
  static constexpr const char* SignSevenRewarded_TitleText = "30000400130";
  static constexpr const char* GoToTheGold = "30017000300";

  // Texts, not ids.
  static constexpr const char* OthLanguage1 = "专为3-10岁打造，多款智力游戏任意玩~ ";
  // A pattern for Format: with 3 it becomes "教学3". Shown unformatted, it would keep its braces.
  static constexpr const char* OthLanguage14 = "教学{0}";
  static constexpr const char* TipLanguage4 = "未检测到安装QQ";
  // The leading space is part of the value.
  static constexpr const char* TipLanguage93 = " 该三方账号已注册，请换一个绑定吧";
  // Format replaces only the {0} and leaves the colour tags for whatever draws the text. With 2,
  // the player reads that 2 more adverts unlock the item, and only the 2 is coloured.
  static constexpr const char* Shop_LookAdUnlock = "还需看广告(<color=#fc714b>{0}</color>)才能解锁本商品哦";
  // Differs from the text above only in asking for shares instead of adverts, so a change of
  // wording or colour belongs in both.
  static constexpr const char* Shop_ShareUnlock = "还需分享(<color=#fc714b>{0}</color>)才能解锁本商品哦";

  static constexpr const char* L1 = "30001100300";
  static constexpr const char* L2 = "30001100310";
  static constexpr const char* L3 = "30001100320";
  static constexpr const char* L4 = "30001100330";
  static constexpr const char* L5 = "30001100340";
  static constexpr const char* L6 = "30001100350";
  // The six ids above rise by 10 each; this one is outside that run and can't be worked out from
  // them.
  static constexpr const char* L7 = "30050001960";
  // An alias rather than a second copy of the id, so a change to L3 reaches this name too.
  static constexpr const char* NodeLanguage27 = L3;
  static constexpr const char* NodeLanguage28 = L4;

  // The numbers in these names are not the order of the ids: 3 and 4 have lower ids than 1 and 2.
  static constexpr const char* VIPGuideLanguage1 = "30000300090";
  static constexpr const char* VIPGuideLanguage2 = "30000300100";
  static constexpr const char* VIPGuideLanguage3 = "30000300070";
  static constexpr const char* VIPGuideLanguage4 = "30000300080";
  static constexpr const char* VIPGuideLanguage5 = "30000300200";
  static constexpr const char* VIPGuideLanguage6 = "30000300230";

  // Up to Teach13 the id is 30018000000 plus ten times the number in the name, so Teach13 ends in
  // 130. TeachLanguage1 to 13 below are other ids, despite the like names.
  static constexpr const char* Teach1 = "30018000010";
  static constexpr const char* Teach2 = "30018000020";
  static constexpr const char* Teach3 = "30018000030";
  static constexpr const char* Teach4 = "30018000040";
  static constexpr const char* Teach5 = "30018000050";
  static constexpr const char* Teach6 = "30018000060";
  static constexpr const char* Teach7 = "30018000070";
  static constexpr const char* Teach8 = "30018000080";
  static constexpr const char* Teach9 = "30018000090";
  static constexpr const char* Teach10 = "30018000100";
  static constexpr const char* Teach11 = "30018000110";
  static constexpr const char* Teach12 = "30018000120";
  static constexpr const char* Teach13 = "30018000130";

  // Up to 19 the id is 30040000000 plus ten times the number in the name: 19 ends in 190.
  static constexpr const char* TeachLanguage1 = "30040000010";
  static constexpr const char* TeachLanguage2 = "30040000020";
  static constexpr const char* TeachLanguage3 = "30040000030";
  static constexpr const char* TeachLanguage4 = "30040000040";
  static constexpr const char* TeachLanguage5 = "30040000050";
  static constexpr const char* TeachLanguage6 = "30040000060";
  static constexpr const char* TeachLanguage7 = "30040000070";
  static constexpr const char* TeachLanguage8 = "30040000080";
  static constexpr const char* TeachLanguage9 = "30040000090";
  static constexpr const char* TeachLanguage10 = "30040000100";
  static constexpr const char* TeachLanguage11 = "30040000110";
  static constexpr const char* TeachLanguage12 = "30040000120";
  static constexpr const char* TeachLanguage13 = "30040000130";
  static constexpr const char* TeachLanguage14 = "30040000140";
  static constexpr const char* TeachLanguage15 = "30040000150";
  static constexpr const char* TeachLanguage16 = "30040000160";
  static constexpr const char* TeachLanguage17 = "30040000170";
  static constexpr const char* TeachLanguage18 = "30040000180";
  static constexpr const char* TeachLanguage19 = "30040000190";
  // A new run starts here and rises by 1, not 10: the ending is the number in the name less 19, so
  // 30 ends in 11.
  static constexpr const char* TeachLanguage20 = "30020000001";
  static constexpr const char* TeachLanguage21 = "30020000002";
  static constexpr const char* TeachLanguage22 = "30020000003";
  static constexpr const char* TeachLanguage23 = "30020000004";
  static constexpr const char* TeachLanguage24 = "30020000005";
  static constexpr const char* TeachLanguage25 = "30020000006";
  static constexpr const char* TeachLanguage26 = "30020000007";
  static constexpr const char* TeachLanguage27 = "30020000008";
  static constexpr const char* TeachLanguage28 = "30020000009";
  static constexpr const char* TeachLanguage29 = "30020000010";
  static constexpr const char* TeachLanguage30 = "30020000011";
  // Another run, also by 1: the ending is the number less 30, so 38 ends in 8.
  static constexpr const char* TeachLanguage31 = "30030000001";
  static constexpr const char* TeachLanguage32 = "30030000002";
  static constexpr const char* TeachLanguage33 = "30030000003";
  static constexpr const char* TeachLanguage34 = "30030000004";
  static constexpr const char* TeachLanguage35 = "30030000005";
  static constexpr const char* TeachLanguage36 = "30030000006";
  static constexpr const char* TeachLanguage37 = "30030000007";
  static constexpr const char* TeachLanguage38 = "30030000008";
};
