// The general toolbox. Each group below is defined in a file of its own, misc_utils_<group>.cpp.
#pragma once

#include <array>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/list.hpp>
#include <fmt/format.h>

#include "engine/prelude.h"
#include "engine/web/web_request.h"
#include "protocol/envelopes.h"
#include "util/date_time.h"
#include "util/json_extension.h"

/// Where the device is, as the maps service spells it.
struct Location {
  std::string longitude, latitude, province, city, cityCode;
  bool operator==(const Location&) const = default;
};

class MiscUtils {
  using Path = std::filesystem::path;
  using Picture = engine::Picture;

 public:
  // Time. A stamp counts from 1970-01-01 08:00 on the wall clock, whatever the device's zone.

  static int64_t GetTimeStampByDateTime(DateTime time);
  static int64_t GetMillisecondsTimeStampByDateTime(DateTime time);
  /// These two count from the Unix epoch in the device's zone, so they undo the above only at UTC+8.
  static DateTime GetDateTimeByTimeStamp(int64_t timeStamp);
  static DateTime GetDateTimeByMillisecondsTimeStamp(int64_t timeStamp);

  // Version.

  /// The greater of the app's own version and that of the installed resources.
  static std::string GetVersionName();
  /// The version with 0 for its last part.
  static std::string GetBigVersionName();
  /// 1, 0 or -1 as `version1` is greater, equal or smaller. Throws `std::invalid_argument` unless both
  /// begin with three numbers.
  static int CheckVersion(const std::string& version1, const std::string& version2);
  /// The name in the packaged channel file, or "Test".
  static std::string GetChannel();
  static std::string GetCurrentPlatform();
  static protocol::Platform GetPlatform();

  // Text.

  /// A large count in short: "1.23千".
  static std::string NumToString(int64_t num);
  /// In Chinese numerals: "一百零五".
  static std::string NumToString(int num);
  /// The display width: a Latin letter counts 1 and a Chinese character 2.
  static int GetStringLengthByGBK(std::string_view str);
  /// Cuts a text that is wider than `length` and ends it in "...".
  static std::string ReduceStringToLength(const std::string& str, int length);
  static float GetMillionFromByte(int64_t bytes);
  static std::string GetRandomString(int length);
  /// These four throw `std::invalid_argument` on a part that is missing or no number.
  static Vec2 StrToV2(const std::string& str, char separator);
  static Vec3 StrToV3(const std::string& str, char separator);
  static glm::ivec2 StrToV2Int(const std::string& str, char separator);
  static Color StrToColor(const std::string& str, char separator);
  /// In degrees; positive when `to` lies clockwise of `from`.
  static float VectorAngle(Vec2 from, Vec2 to);
  /// An enumeration must be described (`BOOST_DESCRIBE_ENUM`); any other type gives 0.
  template <class T>
  static constexpr int GetEnumCount() {
    if constexpr (std::is_enum_v<T>) {
      return boost::mp11::mp_size<boost::describe::describe_enumerators<T>>::value;
    } else {
      return 0;
    }
  }

  // Web. Requests run on the root object and outlive the screen that made them.

  /// Null only in the failure of a request made offline, which is reported before the call returns.
  using WebCallback = Callback<const engine::WebResponse*>;

  static bool IsNetworkConnecting();
  static void SendHttpGetRequest(const std::string& url, WebCallback success, WebCallback fail, int timeout);
  static void SendHttpPostRequest(const std::string& url, const engine::FormFields& form, WebCallback success,
                                  WebCallback fail, int timeout);
  /// A POST with a raw body, whatever its name says.
  static void SendHttpPutRequest(const std::string& url, std::string bytes, WebCallback success,
                                 WebCallback fail, int timeout);

  /// On any failure the callback gets null. With a `path`, a PNG copy is kept under the sprite folder.
  static Routine DownloadImage(std::string url, Callback<SpritePtr> callback, std::string path = "");
  static Routine DownloadImageTexture2D(std::string url, Callback<const Picture*> callback,
                                        std::string path = "");
  template <class Param>
  static Routine DownloadImageWithParam(std::string url,
                                        std::type_identity_t<Callback<SpritePtr, Param>> callback,
                                        Param param, std::string path = "") {
    return DownloadImage(std::move(url), Unowned([=](SpritePtr sprite) { callback(sprite, param); }),
                         std::move(path));
  }
  /// The local copy if there is one; otherwise `url`, and the copy is fetched for next time.
  static std::string CheckAudio(const std::string& url, const std::string& path);
  static Routine DownloadAudio(std::string url, std::string path);

  // Device. An id that cannot be had is empty.

  using LocationCallback = Callback<const std::optional<Location>&>;

  static std::string GetDeviceMacAddress();
  /// 1 asks for IPv4 and 2 for IPv6.
  static std::string GetIP(int addressType);

  static void StartGPS(float desiredAccuracyInMeters, float updateDistanceInMeters);
  /// Longitude, then latitude. A reading stops the location service.
  static std::optional<std::array<float, 2>> GetLatitudeAndLongitude();
  /// Without a maps key these two answer at once, with nothing; the first also without positioning.
  static void GetLocationByGPS(LocationCallback ua);
  static void GetLocationByIP(LocationCallback ua);

  // Crypto. Bytes are held in strings and texts are UTF-8. Bad input throws `std::invalid_argument`.

  static std::string EncodeBase64(std::string_view source);
  static std::string DecodeBase64ToBytes(std::string_view result);
  /// The argument itself when it decodes to nothing.
  static std::string DecodeBase64(std::string_view result);
  /// Nothing when the file is missing or cannot be read.
  static std::optional<std::string> GetMD5HashFromFile(const Path& fileName);
  static std::string GetMd5Hash(std::string_view input);
  static std::string GetSha1Hash(std::string_view input);
  /// AES-ECB with PKCS#7 padding, in Base64.
  static std::string AesEncrypt(std::string_view str, std::string_view key);
  /// RSA with PKCS#1 v1.5 padding under the public key of the settings, in Base64.
  static std::string RSAEncrypt(std::string_view content);

  // Pictures. Positions count from the lower left corner.

  static Picture SizeTextureBilinear(const Picture& originalTexture, Vec2 size);
  static Picture ScaleTextureBilinear(const Picture& originalTexture, float scaleFactor);
  static Picture RotateTexture(const Picture& texture, float eulerAngles);
  /// Null for an empty picture.
  static SpritePtr TextureToSprite(Picture texture);

  // Files. Patterns know "*" and "?".

  enum class SearchOption : uint8_t { TopDirectoryOnly, AllDirectories };

  /// These two make the folder, replace the file whole or not at all, and log a failure.
  static bool CreateTextFile(const Path& filePath, std::string_view contents);
  static bool CreateBytesFile(const Path& filePath, std::string_view bytes);
  static std::vector<Path> GetFileInfoFromFolder(const Path& folderPath, SearchOption option,
                                                 const std::string& searchPattern = "*");
  /// `isReplace` empties the target first; `isDeleteExist` overwrites files that it already has.
  static void CopyDirectory(const Path& source, const Path& target, bool isDeleteExist, bool isReplace,
                            const std::string& searchPattern = "*");

  // Tables.

  /// The first row whose cell reads as `value`, or with `isMultiple` an array of all; null when there is
  /// none.
  static Json MathJsonByIndex(const Json& table, const std::string& value, int columnIndex, bool isMultiple);
  static Json MathJsonByIndex(const Json& table, const std::string& value, const std::string& key,
                              bool isMultiple);
  template <class Map>
  static std::optional<typename Map::key_type> GetKeyFromIndex(const Map& od, int index) {
    if (index < 0 || index >= std::ssize(od)) return std::nullopt;
    return std::next(od.begin(), index)->first;
  }
  /// An object with each key and value as text.
  template <class Map, class Object = Json>
  static Object GetJsonDataByDictionary(const Map& map) {
    Object object = Object::object();
    for (const auto& [key, value] : map) object[fmt::format("{}", key)] = fmt::format("{}", value);
    return object;
  }
};
