// Writes the wire rules of the schema as plain C++ over the generated accessors, so that the game moves its
// messages without ever building the library's descriptions of them at run time.
//
//   pelmora-wire-rules SCHEMA.desc OUT.h OUT.cpp
//
// SCHEMA.desc is the compiler's set of file descriptions. For each message it writes what a copy on its way
// out sets and clears, the members whose stray numbers are refused, and which members are amounts; for each
// envelope, the body of each id and what it requires; for each enumeration, its names. What the rules mean is
// decided here, and tests/protocol holds them to bytes worked out by hand; only what a profile must hold is
// written by hand, in envelopes.cpp.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/descriptor_database.h>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

constexpr const char* kRequestEnvelope = "protocol.Msg_C2S";
constexpr const char* kReplyEnvelope = "protocol.Msg_S2C";
constexpr const char* kIds = "protocol.ProtoId";
/// Its own checks, written by hand, come before its members'.
constexpr const char* kProfile = "protocol.SimpleUserInfo";

[[noreturn]] void Fail(const std::string& why) {
  std::cerr << "pelmora-wire-rules: " << why << "\n";
  std::exit(1);
}

/// REQUEST_SKU_LIST_C2S and RequestSKUList_C2S differ only in case and underscores, as do all ids and bodies.
std::string Folded(std::string name) {
  std::erase(name, '_');
  for (char& letter : name) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return name;
}

/// The generated accessors' name: the member's, in lower case, with a '_' after a word of the language.
std::string Accessor(const FieldDescriptor& field) {
  static const std::set<std::string> kWords{
      "alignas",   "alignof",  "and",   "asm",      "auto",     "bool",     "break",     "case",
      "catch",     "char",     "class", "const",    "continue", "default",  "delete",    "do",
      "double",    "else",     "enum",  "explicit", "export",   "extern",   "false",     "float",
      "for",       "friend",   "goto",  "if",       "inline",   "int",      "long",      "mutable",
      "namespace", "new",      "not",   "operator", "or",       "private",  "protected", "public",
      "register",  "return",   "short", "signed",   "sizeof",   "static",   "struct",    "switch",
      "template",  "this",     "throw", "true",     "try",      "typedef",  "typeid",    "typename",
      "union",     "unsigned", "using", "virtual",  "void",     "volatile", "while",     "xor"};
  std::string name = field.name();
  for (char& letter : name) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (kWords.contains(name)) name += '_';
  return name;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const unsigned char letter : text) {
    if (letter == '"' || letter == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(letter);
    } else if (letter < 0x20 || letter >= 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\%03o", letter);
      quoted += escaped;
    } else {
      quoted += static_cast<char>(letter);
    }
  }
  return quoted + "\"";
}

std::string Int64Literal(int64_t value) {
  if (value == INT64_MIN) return "INT64_MIN";
  return "int64_t{" + std::to_string(value) + "}";
}

/// The default of a member in C++, for the types whose default an optional member is cleared at.
std::string DefaultOf(const FieldDescriptor& field) {
  switch (field.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
      return field.default_value_int32() == INT32_MIN ? "INT32_MIN"
                                                      : std::to_string(field.default_value_int32());
    case FieldDescriptor::CPPTYPE_INT64:
      return Int64Literal(field.default_value_int64());
    case FieldDescriptor::CPPTYPE_BOOL:
      return field.default_value_bool() ? "true" : "false";
    case FieldDescriptor::CPPTYPE_ENUM:
      return field.default_value_enum()->name();
    case FieldDescriptor::CPPTYPE_STRING:
      return Quoted(field.default_value_string());
    default:
      return {};
  }
}

/// The members in the order of their numbers, as the walk over the members that are there goes.
std::vector<const FieldDescriptor*> ByNumber(const Descriptor& message) {
  std::vector<const FieldDescriptor*> fields;
  for (int i = 0; i < message.field_count(); ++i) fields.push_back(message.field(i));
  std::ranges::sort(fields, {}, &FieldDescriptor::number);
  return fields;
}

/// Gold, prices, stars, counts and numbers of things are never below 0; a rank's index and the times may be.
bool IsAmount(const FieldDescriptor& field) {
  static const std::set<std::string> kNamedOtherwise{"protocol.RequestVipInfo_S2C.parameter"};
  static const std::vector<std::string> kWords{"gold",  "goid",   "price", "number",
                                               "count", "rocket", "star",  "num"};
  if (kNamedOtherwise.contains(field.full_name())) return true;
  const std::string name = Folded(field.name());
  // An id is none, whatever it holds: "countryId" holds "count".
  if (name.ends_with("id") && name != "goid") return false;
  switch (field.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
    case FieldDescriptor::CPPTYPE_INT64:
    case FieldDescriptor::CPPTYPE_FLOAT:
    case FieldDescriptor::CPPTYPE_DOUBLE:
      break;
    default:
      return false;
  }
  return std::ranges::any_of(kWords,
                             [&](const std::string& word) { return name.find(word) != std::string::npos; });
}

/// An absent number reads as 0, which is a fair value. Nothing stands in for the other types.
bool IsNeeded(const FieldDescriptor& field) {
  if (!field.is_required()) return false;
  if (field.enum_type()) return field.default_value_enum()->number() != 0;
  return field.message_type() || field.cpp_type() == FieldDescriptor::CPPTYPE_STRING;
}

/// The body member of each id that an envelope has one for, as named: the last member of a body's type wins.
std::map<int, const FieldDescriptor*> BodiesOf(const Descriptor& envelope, const EnumDescriptor& ids) {
  std::map<std::string, const FieldDescriptor*> byType;
  for (int i = 0; i < envelope.field_count(); ++i) {
    const FieldDescriptor* field = envelope.field(i);
    if (field->message_type()) byType[Folded(field->message_type()->name())] = field;
  }
  std::map<int, const FieldDescriptor*> bodies;
  for (int i = 0; i < ids.value_count(); ++i) {
    const auto found = byType.find(Folded(ids.value(i)->name()));
    if (found != byType.end()) bodies[i] = found->second;
  }
  return bodies;
}

void Check(const FileDescriptor& file) {
  if (file.package() != "protocol") Fail(file.name() + " is not in the package protocol");
  for (int i = 0; i < file.message_type_count(); ++i) {
    const Descriptor& message = *file.message_type(i);
    if (message.nested_type_count() || message.enum_type_count() || message.oneof_decl_count() ||
        message.extension_range_count())
      Fail(message.full_name() + " has nested types, choices or extensions, which the rules do not know");
    for (int j = 0; j < message.field_count(); ++j) {
      const FieldDescriptor& field = *message.field(j);
      if (field.is_map() || field.type() == FieldDescriptor::TYPE_GROUP)
        Fail(field.full_name() + " is of a kind that the rules do not know");
    }
  }
}

class Writer {
 public:
  Writer(std::vector<const Descriptor*> messages, std::vector<const EnumDescriptor*> enums,
         const Descriptor& requests, const Descriptor& replies, const EnumDescriptor& ids)
      : messages_(std::move(messages)),
        enums_(std::move(enums)),
        requests_(requests),
        replies_(replies),
        ids_(ids) {}

  std::string Header() const {
    std::ostringstream out;
    out << "// Made by pelmora-wire-rules from the schema. Do not edit: change the schema, or the "
           "generator.\n"
           "#pragma once\n\n"
           "#include <memory>\n#include <optional>\n#include <string>\n\n"
           "#include \"protocol/envelope.pb.h\"\n\n"
           "namespace protocol {\n\n"
           "// The enumerator's name, or the decimal number if it has none.\n";
    for (const EnumDescriptor* type : enums_) out << "std::string NameOf(" << type->name() << " value);\n";
    out << "\nnamespace wire {\n\n"
           "/// A copy as it travels: required numbers that are absent set to 0, optional members at their "
           "default\n"
           "/// left out, in the message and in all that it holds. Throws for a member that holds a number "
           "its type\n"
           "/// does not have, for a required enumeration without a 0 that is absent, and for a message of "
           "no\n"
           "/// schema.\n"
           "std::unique_ptr<google::protobuf::Message> Normalised(const google::protobuf::Message& "
           "message);\n\n"
           "/// Throws for a message just read that holds, anywhere, a number its type does not have, or for "
           "an\n"
           "/// envelope without its id.\n"
           "void CheckRead(const google::protobuf::Message& message);\n\n"
           "/// The message's full name in the schema, or nothing for a message of none.\n"
           "std::optional<std::string> FullNameOf(const google::protobuf::Message& message);\n\n"
           "/// Whether the body of the envelope's id is there with all it requires; `isAbsentEmpty` takes "
           "an absent\n"
           "/// body for an empty one.\n"
           "bool HasBody(const Msg_C2S& request, bool isAbsentEmpty);\n"
           "bool HasBody(const Msg_S2C& reply, bool isAbsentEmpty);\n\n"
           "/// The first member of the reply that no server may send, an amount below 0 or a profile\n"
           "/// without its player, by the path of members that leads to it.\n"
           "std::optional<std::string> OutOfRange(const Msg_S2C& reply);\n"
           "/// What a profile must hold, apart from its members' amounts. Written by hand, in "
           "envelopes.cpp.\n"
           "std::optional<std::string> ProfileOutOfRange(const SimpleUserInfo& profile);\n\n"
           "/// The request that carries the body, or nothing if it is the body of none.\n"
           "std::optional<Msg_C2S> Enclose(const google::protobuf::Message& body);\n\n"
           "/// The id named as the request's, with _S2C for its last part, if there is one.\n"
           "std::optional<ProtoId> ReplyIdOf(ProtoId request);\n\n"
           "}  // namespace wire\n}  // namespace protocol\n";
    return out.str();
  }

  std::string Source() const {
    std::ostringstream out;
    out << "// Made by pelmora-wire-rules from the schema. Do not edit: change the schema, or the "
           "generator.\n"
           "#include \"protocol/wire_rules.h\"\n\n"
           "#include <array>\n#include <cstdint>\n#include <cstdio>\n#include <stdexcept>\n#include "
           "<type_traits>\n#include <typeinfo>\n\n"
           "namespace protocol {\n";
    WriteNames(out);
    out << "\nnamespace wire {\nnamespace {\n\n"
           "[[noreturn]] void Stray(const char* member) {\n"
           "  throw std::runtime_error(std::string(member) + \" holds a value that its type does not "
           "have\");\n"
           "}\n\n"
           "[[noreturn]] void Unset(const char* member) { throw std::runtime_error(std::string(member) + \" "
           "is not "
           "set\"); }\n\n"
           "std::string Below0(const char* member, double number) {\n"
           "  std::array<char, 32> text{};\n"
           "  std::snprintf(text.data(), text.size(), \"%.15g\", number);\n"
           "  return std::string(member) + \" is \" + text.data();\n"
           "}\n\n"
           "/// The library files an unlisted enumeration number, or a value of the wrong wire type, among "
           "the\n"
           "/// unknown members. There its tag gives it away.\n"
           "template <class Of>\n"
           "void RejectOwnStrayValues(const Of& message, const char* (*memberNumbered)(int)) {\n"
           "  const auto& unknown = message.unknown_fields();\n"
           "  for (int i = 0; i < unknown.field_count(); ++i) {\n"
           "    if (const char* member = memberNumbered(unknown.field(i).number())) Stray(member);\n"
           "  }\n"
           "}\n\n";
    for (const Descriptor* message : messages_) {
      const std::string& type = message->name();
      out << "void Normalise(" << type << "& message);\n"
          << "void RejectStrayValues(const " << type << "& message);\n"
          << "[[maybe_unused]] std::optional<std::string> FindOutOfRange(const " << type << "& message);\n";
    }
    out << "\n/// Calls `visit` with the message as its own class, and gives what it gives; `otherwise` for "
           "a message\n"
           "/// of no schema.\n"
           "template <class Visit, class Otherwise>\n"
           "auto AsItsClass(const google::protobuf::Message& message, Visit visit, Otherwise otherwise) {\n";
    for (const Descriptor* message : messages_) {
      out << "  if (typeid(message) == typeid(" << message->name() << ")) return visit(static_cast<const "
          << message->name() << "&>(message));\n";
    }
    out << "  return otherwise();\n}\n\n";
    for (const Descriptor* message : messages_) WriteMessage(out, *message);
    out << "}  // namespace\n\n";
    WriteEntries(out);
    WriteBodies(out, requests_);
    WriteBodies(out, replies_);
    WriteEnclose(out);
    WriteReplies(out);
    out << "}  // namespace wire\n}  // namespace protocol\n";
    return out.str();
  }

 private:
  void WriteNames(std::ostringstream& out) const {
    for (const EnumDescriptor* type : enums_) {
      out << "\nstd::string NameOf(" << type->name() << " value) {\n  switch (value) {\n";
      std::set<int> seen;
      for (int i = 0; i < type->value_count(); ++i) {
        if (!seen.insert(type->value(i)->number()).second) continue;
        out << "    case " << type->value(i)->name() << ":\n      return " << Quoted(type->value(i)->name())
            << ";\n";
      }
      out << "  }\n  return std::to_string(static_cast<int>(value));\n}\n";
    }
  }

  enum class Access { kConst, kMutable };

  /// Writes the lines that call `visit` on every message that `message` holds, alone or in a list, in the
  /// order of their numbers: through the mutable accessors for a rule that changes what it visits.
  static void WriteVisitsOfHeldMessages(std::ostringstream& out, const Descriptor& message, const char* visit,
                                        Access access) {
    const bool changes = access == Access::kMutable;
    for (const FieldDescriptor* field : ByNumber(message)) {
      if (!field->message_type()) continue;
      const std::string name = Accessor(*field);
      if (field->is_repeated()) {
        out << "  for (" << (changes ? "auto& item : *message.mutable_" : "const auto& item : message.")
            << name << "()) " << visit << "(item);\n";
      } else {
        out << "  if (message.has_" << name << "()) " << visit << "("
            << (changes ? "*message.mutable_" : "message.") << name << "());\n";
      }
    }
  }

  static void WriteMessage(std::ostringstream& out, const Descriptor& message) {
    const std::string& type = message.name();
    out << "// " << message.full_name() << "\n\n";

    out << "const char* MemberNumbered" << type << "(int number) {\n";
    if (message.field_count() == 0) {
      out << "  static_cast<void>(number);\n  return nullptr;\n";
    } else {
      out << "  switch (number) {\n";
      for (const FieldDescriptor* field : ByNumber(message)) {
        out << "    case " << field->number() << ":\n      return " << Quoted(field->full_name()) << ";\n";
      }
      out << "    default:\n      return nullptr;\n  }\n";
    }
    out << "}\n\n";

    // Its own members first, in their order in the schema, then the messages that it holds.
    out << "void Normalise(" << type << "& message) {\n"
        << "  RejectOwnStrayValues(message, MemberNumbered" << type << ");\n";
    for (int i = 0; i < message.field_count(); ++i) {
      const FieldDescriptor& field = *message.field(i);
      if (field.is_repeated()) continue;
      const std::string name = Accessor(field);
      if (field.is_required()) {
        switch (field.cpp_type()) {
          case FieldDescriptor::CPPTYPE_INT32:
          case FieldDescriptor::CPPTYPE_INT64:
          case FieldDescriptor::CPPTYPE_FLOAT:
            out << "  if (!message.has_" << name << "()) message.set_" << name << "(0);\n";
            break;
          case FieldDescriptor::CPPTYPE_BOOL:
            out << "  if (!message.has_" << name << "()) message.set_" << name << "(false);\n";
            break;
          case FieldDescriptor::CPPTYPE_ENUM:
            if (const auto* zero = field.enum_type()->FindValueByNumber(0)) {
              out << "  if (!message.has_" << name << "()) message.set_" << name << "(" << zero->name()
                  << ");\n";
            } else {
              out << "  if (!message.has_" << name << "()) Unset(" << Quoted(field.full_name()) << ");\n";
            }
            break;
          default:  // Texts and messages have no zero, and stay absent.
            break;
        }
      } else if (const std::string byDefault = DefaultOf(field); !byDefault.empty()) {
        const std::string value = "message." + name + "()";
        std::string isDefault = value + " == " + byDefault;
        if (byDefault == "\"\"") isDefault = value + ".empty()";
        if (byDefault == "false") isDefault = "!" + value;
        if (byDefault == "true") isDefault = value;
        out << "  if (message.has_" << name << "() && " << isDefault << ") message.clear_" << name << "();\n";
      }
    }
    WriteVisitsOfHeldMessages(out, message, "Normalise", Access::kMutable);
    out << "}\n\n";

    out << "void RejectStrayValues(const " << type << "& message) {\n"
        << "  RejectOwnStrayValues(message, MemberNumbered" << type << ");\n";
    WriteVisitsOfHeldMessages(out, message, "RejectStrayValues", Access::kConst);
    out << "}\n\n";

    out << "std::optional<std::string> FindOutOfRange(const " << type << "& message) {\n";
    bool isChecked = false;
    if (message.full_name() == kProfile) {
      out << "  if (auto found = ProfileOutOfRange(message)) return found;\n";
      isChecked = true;
    }
    for (const FieldDescriptor* field : ByNumber(message)) {
      const std::string name = Accessor(*field);
      const std::string path = Quoted(field->name());
      if (field->message_type()) {
        const std::string found =
            "if (auto found = FindOutOfRange(item)) return " + path + " + std::string(\".\") + *found;";
        if (field->is_repeated()) {
          out << "  for (const auto& item : message." << name << "()) {\n    " << found << "\n  }\n";
        } else {
          out << "  if (message.has_" << name << "()) {\n    const auto& item = message." << name
              << "();\n    " << found << "\n  }\n";
        }
      } else if (IsAmount(*field)) {
        const std::string below = "return Below0(" + path + ", static_cast<double>(item));";
        if (field->is_repeated()) {
          out << "  for (const auto item : message." << name << "()) {\n    if (item < 0) " << below
              << "\n  }\n";
        } else {
          out << "  if (message.has_" << name << "() && message." << name
              << "() < 0) {\n    const auto item = message." << name << "();\n    " << below << "\n  }\n";
        }
      } else {
        continue;
      }
      isChecked = true;
    }
    if (!isChecked) out << "  static_cast<void>(message);\n";
    out << "  return std::nullopt;\n}\n\n";
  }

  void WriteEntries(std::ostringstream& out) const {
    out << "std::unique_ptr<google::protobuf::Message> Normalised(const google::protobuf::Message& message) "
           "{\n"
           "  return AsItsClass(\n"
           "      message,\n"
           "      [](const auto& of) -> std::unique_ptr<google::protobuf::Message> {\n"
           "        auto copy = std::make_unique<std::remove_cvref_t<decltype(of)>>(of);\n"
           "        Normalise(*copy);\n"
           "        return copy;\n"
           "      },\n"
           "      []() -> std::unique_ptr<google::protobuf::Message> {\n"
           "        throw std::invalid_argument(\"the message is of no schema\");\n"
           "      });\n"
           "}\n\n"
           "void CheckRead(const google::protobuf::Message& message) {\n"
           "  AsItsClass(message, [](const auto& of) { RejectStrayValues(of); }, [] {});\n";
    for (const Descriptor* message : messages_) {
      const FieldDescriptor* id = message->FindFieldByName("protoId");
      if (!id || !id->is_required()) continue;
      out << "  if (const auto* envelope = dynamic_cast<const " << message->name()
          << "*>(&message); envelope && !envelope->has_" << Accessor(*id)
          << "()) {\n    throw std::runtime_error(\"the envelope has no id\");\n  }\n";
    }
    out << "}\n\n"
           "std::optional<std::string> FullNameOf(const google::protobuf::Message& message) {\n";
    for (const Descriptor* message : messages_) {
      out << "  if (typeid(message) == typeid(" << message->name() << ")) return "
          << Quoted(message->full_name()) << ";\n";
    }
    out << "  return std::nullopt;\n}\n\n"
           "std::optional<std::string> OutOfRange(const Msg_S2C& reply) { return FindOutOfRange(reply); "
           "}\n\n";
  }

  void WriteBodies(std::ostringstream& out, const Descriptor& envelope) const {
    out << "bool HasBody(const " << envelope.name() << "& envelope, bool isAbsentEmpty) {\n"
        << "  if (!envelope.has_protoid()) return false;\n  switch (envelope.protoid()) {\n";
    for (const auto& [index, field] : BodiesOf(envelope, ids_)) {
      const Descriptor& body = *field->message_type();
      const std::string name = Accessor(*field);
      out << "    case " << ids_.value(index)->name() << ":\n";
      if (body.field_count() == 0) {
        out << "      return true;\n";
        continue;
      }
      out << "      return (isAbsentEmpty || envelope.has_" << name << "())";
      for (int i = 0; i < body.field_count(); ++i) {
        if (IsNeeded(*body.field(i)))
          out << " &&\n             envelope." << name << "().has_" << Accessor(*body.field(i)) << "()";
      }
      out << ";\n";
    }
    out << "    default:\n      return false;\n  }\n}\n\n";
  }

  void WriteEnclose(std::ostringstream& out) const {
    out << "std::optional<Msg_C2S> Enclose(const google::protobuf::Message& body) {\n";
    std::set<const Descriptor*> seen;
    for (const auto& [index, field] : BodiesOf(requests_, ids_)) {
      const Descriptor& type = *field->message_type();
      if (!seen.insert(&type).second) continue;
      out << "  if (typeid(body) == typeid(" << type.name() << ")) {\n"
          << "    Msg_C2S request;\n"
          << "    request.set_protoid(" << ids_.value(index)->name() << ");\n";
      if (type.field_count() > 0) {
        out << "    request.mutable_" << Accessor(*field) << "()->CopyFrom(static_cast<const " << type.name()
            << "&>(body));\n";
      }
      out << "    return request;\n  }\n";
    }
    out << "  return std::nullopt;\n}\n\n";
  }

  void WriteReplies(std::ostringstream& out) const {
    out << "std::optional<ProtoId> ReplyIdOf(ProtoId request) {\n  switch (request) {\n";
    for (int i = 0; i < ids_.value_count(); ++i) {
      const std::string& name = ids_.value(i)->name();
      const auto* reply = ids_.FindValueByName(name.substr(0, name.rfind('_')) + "_S2C");
      if (reply) out << "    case " << name << ":\n      return " << reply->name() << ";\n";
    }
    out << "    default:\n      return std::nullopt;\n  }\n}\n\n";
  }

  std::vector<const Descriptor*> messages_;
  std::vector<const EnumDescriptor*> enums_;
  const Descriptor& requests_;
  const Descriptor& replies_;
  const EnumDescriptor& ids_;
};

void Write(const std::string& path, const std::string& text) {
  // Left alone when it says the same, so that what includes it does not rebuild.
  std::ifstream old(path, std::ios::binary);
  if (old && std::string(std::istreambuf_iterator<char>(old), {}) == text) return;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  if (!file) Fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) Fail("usage: pelmora-wire-rules SCHEMA.desc OUT.h OUT.cpp");
  std::ifstream input(argv[1], std::ios::binary);
  google::protobuf::FileDescriptorSet set;
  if (!input || !set.ParseFromIstream(&input)) Fail(std::string("cannot read ") + argv[1]);

  google::protobuf::SimpleDescriptorDatabase database;
  for (const auto& file : set.file()) database.Add(file);
  google::protobuf::DescriptorPool pool(&database);
  std::vector<const Descriptor*> messages;
  std::vector<const EnumDescriptor*> enums;
  for (const auto& proto : set.file()) {
    const FileDescriptor* file = pool.FindFileByName(proto.name());
    if (!file) Fail("the schema's " + proto.name() + " does not build");
    Check(*file);
    for (int i = 0; i < file->message_type_count(); ++i) messages.push_back(file->message_type(i));
    for (int i = 0; i < file->enum_type_count(); ++i) enums.push_back(file->enum_type(i));
  }
  // The envelopes first: nearly every message that is moved is one.
  std::vector<const Descriptor*> envelopesFirst;
  for (const bool isEnvelope : {true, false}) {
    for (const Descriptor* message : messages) {
      const bool isOne = message->full_name() == kRequestEnvelope || message->full_name() == kReplyEnvelope;
      if (isOne == isEnvelope) envelopesFirst.push_back(message);
    }
  }
  messages = std::move(envelopesFirst);
  const Descriptor* requests = pool.FindMessageTypeByName(kRequestEnvelope);
  const Descriptor* replies = pool.FindMessageTypeByName(kReplyEnvelope);
  const EnumDescriptor* ids = pool.FindEnumTypeByName(kIds);
  if (!requests || !replies || !ids) Fail("the schema has no envelopes or no ids");

  const Writer writer(messages, enums, *requests, *replies, *ids);
  Write(argv[2], writer.Header());
  Write(argv[3], writer.Source());
}
