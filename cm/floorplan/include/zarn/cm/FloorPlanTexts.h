/*
 * Gives the floor-plan import's refusals and notices fixed numbers, which the tests compare with
 * what an exception carries. Some texts take values: kFpTooDeep the depth cap, kFpBadQuantity the
 * item's position, its name and the reason.
 */
#pragma once
// Numbers of the floor-plan import's own texts in the message catalogue.

namespace zarn::cm {

inline constexpr int kFpFileNotFound = 19320;
inline constexpr int kFpNotSkivraXml = 19321;
inline constexpr int kFpUnableToOpen = 19322;
inline constexpr int kFpUnableToLoad = 19323;
inline constexpr int kFpSpecialCosting = 19324;
inline constexpr int kFpExcelPricing = 19325;
inline constexpr int kFpNoItemsMapped = 19326;
inline constexpr int kFpSomeUnmapped = 19327;
inline constexpr int kFpBuildFailed = 19328;
inline constexpr int kFpQuoteMade = 19329;
inline constexpr int kFpDocumentType = 19330;
inline constexpr int kFpFileTooLarge = 19331;
inline constexpr int kFpTooManyItems = 19332;
inline constexpr int kFpWrongRoot = 19333;
inline constexpr int kFpNotWellFormed = 19334;
inline constexpr int kFpTooDeep = 19335;
inline constexpr int kFpBadQuantity = 19336;
inline constexpr int kFpLeftOff = 19337;
// Stands outside the run above; a quantity that is no number is refused with it, not with
// kFpBadQuantity.
inline constexpr int kFpNotNumber = 16121;

} // namespace zarn::cm
