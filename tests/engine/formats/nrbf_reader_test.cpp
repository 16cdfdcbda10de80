// The generic record reader: every form the standard formatter writes, and a typed error (never a
// crash, never a huge allocation) for everything else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/formats/nrbf.h"
#include "tests/engine/formats/nrbf_builder.h"

namespace engine::nrbf {
namespace {

namespace fs = std::filesystem;
using testing::StreamBuilder;

// Feeds the reader three kinds of input: seed files read from disk, those seeds cut short or
// altered by a byte, and small streams assembled by hand with StreamBuilder. Good streams are
// checked by walking the graph, where Member finds a value by name and Deref follows a reference
// to its object. Bad streams are checked by error code, so a case fails if the reader refuses it
// for another reason than the one intended. The last tests cover limits, deep nesting, id signs
// and text repair.
std::vector<uint8_t> Seed(const std::string& name) {
  std::ifstream in(fs::path(NRBF_SEED_DIR) / name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> SeedNames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(NRBF_SEED_DIR)) names.push_back(e.path().filename().string());
  // Sorted because directory order is unspecified, so failures come in a stable order.
  std::sort(names.begin(), names.end());
  return names;
}

// Looks the name up in the object's class and uses that position in the object's values, since
// names are stored once per class. A missing name fails the test and falls back to the first
// value, which avoids indexing with -1; the object must therefore have at least one member.
const Value& Member(const Graph& g, const Object& o, std::string_view name) {
  const int i = g.FindMember(g.classes[o.classIndex], name);
  EXPECT_GE(i, 0) << name;
  return g.Values(o)[static_cast<size_t>(i < 0 ? 0 : i)];
}

// The value must refer to an object present in the graph, because the result is a plain reference
// and has no way to say "none".
const Object& Deref(const Graph& g, const Value& v) {
  EXPECT_TRUE(v.IsReference());
  const Object* o = g.Find(v.reference);
  EXPECT_NE(o, nullptr);
  return *o;
}

TEST(NrbfReader, ReadsEveryShapeTheFormatterWrites) {
  const auto read = ReadNrbf(Seed("misc.typed.bin"));
  ASSERT_TRUE(read) << read.error().Message();
  const Graph& g = read.value();
  // Root() gives a pointer; a successful read implies a root, as the "no root" case below expects
  // an error instead.
  const Object& root = *g.Root();
  EXPECT_EQ(g.classes[root.classIndex].name, "MiscShapes");
  EXPECT_EQ(g.LibraryName(g.classes[root.classIndex].libraryId), "Myco, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");

  // One string object, reached first inline and then by a backward reference.
  EXPECT_EQ(Member(g, root, "Same").reference, Member(g, root, "Again").reference);
  EXPECT_EQ(Deref(g, Member(g, root, "Same")).text, "same");
  EXPECT_TRUE(Member(g, root, "Boxed").Is(PrimitiveType::Int32));
  EXPECT_EQ(Member(g, root, "Boxed").AsInt64(), 42);

  const auto strings = g.Values(Deref(g, Member(g, root, "Strings")));  // "a", null run of 2, back reference, null
  ASSERT_EQ(strings.size(), 5u);
  EXPECT_EQ(Deref(g, strings[0]).text, "a");
  EXPECT_TRUE(strings[1].IsNull() && strings[2].IsNull() && strings[4].IsNull());
  EXPECT_EQ(strings[3].reference, Member(g, root, "Same").reference);

  const auto ints = g.Values(Deref(g, Member(g, root, "Ints")));
  ASSERT_EQ(ints.size(), 3u);
  EXPECT_EQ(ints[1].AsInt64(), -2);
  EXPECT_EQ(g.Values(Deref(g, Member(g, root, "Doubles")))[1].AsDouble(), -1e300);

  const auto objects = g.Values(Deref(g, Member(g, root, "Objects")));  // boxed float, string, null, array, bool
  ASSERT_EQ(objects.size(), 5u);
  EXPECT_EQ(objects[0].AsSingle(), 1.5f);
  EXPECT_EQ(objects[3].reference, Member(g, root, "Strings").reference);
  EXPECT_TRUE(objects[4].Is(PrimitiveType::Boolean));

  const Object& grid = Deref(g, Member(g, root, "Grid"));
  EXPECT_EQ(grid.shape, ArrayShape::Rectangular);
  const auto lengths = g.Lengths(grid);
  EXPECT_EQ(std::vector<int32_t>(lengths.begin(), lengths.end()), (std::vector<int32_t>{2, 3}));
  // The 2 by 3 grid is held as one flat list of 6 values, so index 5 is its last cell.
  ASSERT_EQ(g.Values(grid).size(), 6u);
  EXPECT_EQ(g.Values(grid)[5].AsInt64(), 9);
  const auto jagged = g.Values(Deref(g, Member(g, root, "Jagged")));
  ASSERT_EQ(jagged.size(), 2u);
  ASSERT_EQ(g.Values(Deref(g, jagged[0])).size(), 1u);
  EXPECT_EQ(g.Values(Deref(g, jagged[0]))[0].AsInt64(), 5);
  EXPECT_TRUE(jagged[1].IsNull());

  // A char is kept as its code in the raw bits; 0xE9 is the letter e with an acute accent.
  EXPECT_EQ(Member(g, root, "Letter").bits, 0xE9u);
  // For a decimal the bits are not the number but a key into the graph's decimals, which hold it
  // as text and so keep the exact digits.
  EXPECT_EQ(g.decimals.at(Member(g, root, "Money").bits), "12.345");
  // Ticks are 100 nanoseconds each, so 30000000 of them make 3 seconds.
  EXPECT_EQ(Member(g, root, "Span").AsInt64(), 30000000);
  EXPECT_EQ(Member(g, root, "Big").AsInt64(), INT64_MIN);
  // Unsigned values are compared through the raw bits, since UINT64_MAX does not fit in an
  // int64_t.
  EXPECT_EQ(Member(g, root, "Huge").bits, UINT64_MAX);
  // Narrow signed values must be widened with their sign: a byte 0xFB read without it would come
  // out as 251, not -5.
  EXPECT_EQ(Member(g, root, "Small").AsInt64(), -5);
  EXPECT_EQ(Member(g, root, "Tiny").AsInt64(), -7);
  EXPECT_EQ(Member(g, root, "Octet").bits, 200u);
  EXPECT_EQ(Member(g, root, "Word").bits, 65535u);
  // Above INT32_MAX, so a reader that passed this through a signed 32-bit integer would set the
  // upper half of the bits.
  EXPECT_EQ(Member(g, root, "Dword").bits, 4000000000u);
}

TEST(NrbfReader, ClassesWithoutMemberTypesResolveThroughTheKnownClasses) {
  const auto read = ReadNrbf(Seed("analytics.untyped.bin"));
  ASSERT_TRUE(read) << read.error().Message();
  const Graph& g = read.value();
  EXPECT_FALSE(g.classes[g.Root()->classIndex].typesInStream);
  // The enum values reuse earlier metadata through class-with-id records with negative ids.
  int negative = 0;
  // The comparison adds 1 for each object whose id is below zero.
  for (const Object& o : g.objects) negative += o.id < 0;
  EXPECT_EQ(negative, 3);
}

TEST(NrbfReader, EveryPrefixAndEveryByteChangeOfEverySeedIsHandled) {
  for (const std::string& name : SeedNames()) {
    SCOPED_TRACE(name);
    const auto bytes = Seed(name);
    // The whole seed must read first; otherwise the failures expected of its prefixes would prove
    // nothing.
    ASSERT_TRUE(ReadNrbf(bytes)) << ReadNrbf(bytes).error().Message();
    // Starts at the empty input and stops one byte short of the whole file, so even a missing last
    // byte has to be noticed.
    for (size_t n = 0; n < bytes.size(); ++n) {
      const auto cut = ReadNrbf(std::span(bytes.data(), n));
      ASSERT_FALSE(cut) << "prefix of " << n << " bytes";
      // A count the remaining bytes cannot hold is refused before reaching the end.
      ASSERT_TRUE(cut.error().code == ErrorCode::Truncated || cut.error().code == ErrorCode::BadLength)
          << "prefix of " << n << " bytes: " << cut.error().Message();
    }
    // Under the sanitizers this shows every changed byte ends in a value or an error, nothing else.
    for (size_t i = 0; i < bytes.size(); ++i) {
      // 0xFF pushes lengths, counts and type codes to extremes, and as the top byte of an int32 it
      // makes the number negative. Flipping the lowest bit gives a near miss, and it always
      // changes the byte, even one that was already 0xFF.
      for (const uint8_t v : {uint8_t{0xFF}, static_cast<uint8_t>(bytes[i] ^ 0x01)}) {
        auto changed = bytes;
        changed[i] = v;
        (void)ReadNrbf(changed);
      }
    }
  }
}

// One broken stream with the error it must give; the name appears only in failure messages.
struct MalformedCase {
  const char* name;
  StreamBuilder stream;
  ErrorCode code;
};

// Each stream is meant to be well formed up to the one fault its name gives. When adding a case,
// keep it so, because an earlier fault would be reported instead of the intended one.
std::vector<MalformedCase> MalformedCases() {
  std::vector<MalformedCase> c;
  c.push_back({"no header", StreamBuilder{}.U8(6).I32(1).Str("x").End(), ErrorCode::BadHeader});
  // The other fields equal those of Header(), which leaves the version as the sole reason for
  // refusal.
  c.push_back({"version 2", StreamBuilder{}.U8(0).I32(1).I32(-1).I32(2).I32(0).End(), ErrorCode::BadHeader});
  c.push_back({"unknown record", StreamBuilder{}.Header().U8(99), ErrorCode::UnknownRecord});
  c.push_back({"method call", StreamBuilder{}.Header().U8(21), ErrorCode::UnsupportedRecord});
  c.push_back({"reference at the top", StreamBuilder{}.Header().U8(9).I32(1).End(), ErrorCode::UnexpectedRecord});
  // Five bytes with the top bit set ask for a sixth, but a 32-bit length never needs more than
  // five.
  c.push_back({"length prefix of six bytes",
               StreamBuilder{}.Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x01),
               ErrorCode::BadLength});
  // 0xE8 0x07 decodes to 104 + 7 * 128 = 1000, and a single byte of text follows.
  c.push_back({"string longer than the file", StreamBuilder{}.Header().U8(6).I32(1).U8(0xE8).U8(0x07).U8('a'),
               ErrorCode::Truncated});
  // The 2097152 bytes are really in the stream, so the size limit must be what refuses them, not
  // the end of the input.
  c.push_back({"string over the limit", StreamBuilder{}.Header().String(1, std::string(2 << 20, 'a')).End(),
               ErrorCode::LimitExceeded});
  // Each primitive element takes bytes of its own, so a count of 1073741824 can be checked against
  // what is left before any memory is reserved.
  c.push_back({"primitive array longer than the file", StreamBuilder{}.Header().U8(15).I32(1).I32(1 << 30).U8(8),
               ErrorCode::BadLength});
  // Here the remaining bytes prove nothing, since a short null run can stand for many elements.
  // The value limit has to stop the count instead.
  c.push_back({"object array over the value limit", StreamBuilder{}.Header().U8(16).I32(1).I32(1 << 30).U8(13).U8(1),
               ErrorCode::LimitExceeded});
  c.push_back({"negative array length", StreamBuilder{}.Header().U8(16).I32(1).I32(-1), ErrorCode::BadLength});
  // 4096 cubed is 2 to the 36th, which wraps to 0 in 32 bits. The product needs a wider type or a
  // check at each step, or this array would look empty.
  c.push_back({"rectangular array over the limit",
               StreamBuilder{}.Header().U8(7).I32(1).U8(2).I32(3).I32(4096).I32(4096).I32(4096).U8(2),
               ErrorCode::LimitExceeded});
  // A jagged array has one dimension whose elements are arrays, so the rank of 2 contradicts its
  // shape.
  c.push_back({"jagged array of rank 2", StreamBuilder{}.Header().U8(7).I32(1).U8(1).I32(2).I32(1).I32(1).U8(2),
               ErrorCode::BadArray});
  c.push_back({"null run beyond the array", StreamBuilder{}.Header().U8(16).I32(1).I32(2).U8(13).U8(3).End(),
               ErrorCode::NullRunOverflow});
  // A run of zero fills no slot, so accepting it would let a stream spend records without moving
  // the array forward.
  c.push_back({"empty null run", StreamBuilder{}.Header().U8(16).I32(1).I32(2).U8(14).I32(0).End(),
               ErrorCode::NullRunOverflow});
  // The run of 2 would fit members a and b exactly, yet it is refused: runs stand for array
  // elements, and a class member needs a record of its own.
  c.push_back({"null run among class members",
               StreamBuilder{}.Header().Library(2).U8(5).I32(1).Str("C").I32(2).Str("a").Str("b").U8(2).U8(2).I32(2)
                   .U8(13).U8(2).End(),
               ErrorCode::UnexpectedRecord});
  c.push_back({"duplicate object id", StreamBuilder{}.Header().String(1, "a").String(1, "b").End(), ErrorCode::DuplicateId});
  c.push_back({"duplicate library id", StreamBuilder{}.Header().Library(2).Library(2).End(), ErrorCode::DuplicateId});
  // References may point forward, so id 7 can be called unresolved only once the stream has been
  // read to its end.
  c.push_back({"reference to nothing", StreamBuilder{}.Header().U8(16).I32(1).I32(1).U8(9).I32(7).End(),
               ErrorCode::UnresolvedReference});
  // Unlike a reference, borrowed metadata must come earlier in the stream, because without the
  // member list the reader cannot tell how to read the values that follow.
  c.push_back({"class with id before its class", StreamBuilder{}.Header().U8(1).I32(1).I32(5).End(),
               ErrorCode::UnknownMetadata});
  c.push_back({"class in an undeclared library",
               StreamBuilder{}.Header().U8(5).I32(1).Str("C").I32(0).I32(7).End(), ErrorCode::UnknownLibrary});
  // The class's own library 2 is declared; the unknown id 9 belongs to the class named as the
  // member's type.
  c.push_back({"member type in an undeclared library",
               StreamBuilder{}.Header().Library(2).U8(5).I32(1).Str("C").I32(1).Str("m").U8(4).Str("D").I32(9).I32(2)
                   .U8(10).End(),
               ErrorCode::UnknownLibrary});
  // This record form lists member names without types, so reading depends on the class being known
  // to the reader.
  c.push_back({"untyped class that is not known",
               StreamBuilder{}.Header().Library(2).U8(3).I32(1).Str("Stranger").I32(1).Str("m").I32(2).End(),
               ErrorCode::UnknownMemberTypes});
  c.push_back({"bad binary type",
               StreamBuilder{}.Header().Library(2).U8(5).I32(1).Str("C").I32(1).Str("m").U8(8).I32(2).End(),
               ErrorCode::BadBinaryType});
  // String is a listed primitive code but has no inline value form, since strings travel as
  // records.
  c.push_back({"primitive type String as a value",
               StreamBuilder{}.Header().Library(2).U8(5).I32(1).Str("C").I32(1).Str("m").U8(0).U8(18).I32(2).End(),
               ErrorCode::BadPrimitiveType});
  // 0xFF can never begin a UTF-8 character. A lone char is refused here, whereas the same byte
  // inside a string is repaired, as the last test shows.
  c.push_back({"malformed char",
               StreamBuilder{}.Header().Library(2).U8(5).I32(1).Str("C").I32(1).Str("m").U8(0).U8(3).I32(2).U8(0xFF)
                   .End(),
               ErrorCode::BadChar});
  c.push_back({"bytes after the end", StreamBuilder{}.Header().String(1, "a").End().U8(0), ErrorCode::TrailingData});
  // The header names root 4 while the stream defines object 1 alone.
  c.push_back({"no root", StreamBuilder{}.Header(4).String(1, "a").End(), ErrorCode::MissingRoot});
  c.push_back({"no end", StreamBuilder{}.Header().String(1, "a"), ErrorCode::Truncated});
  return c;
}

TEST(NrbfReader, MalformedStreamsGiveTheirTypedError) {
  for (const MalformedCase& c : MalformedCases()) {
    const auto read = ReadNrbf(c.stream.bytes);
    ASSERT_FALSE(read) << c.name;
    EXPECT_EQ(read.error().code, c.code) << c.name << ": " << read.error().Message();
  }
}

TEST(NrbfReader, ObjectCountIsLimited) {
  StreamBuilder s;
  s.Header();
  for (int i = 1; i <= 10; ++i) s.String(i, "x");
  s.End();
  ReadOptions options;
  // Ten objects against a limit of 9 and then 10 show that the limit is inclusive: reaching it is
  // allowed, passing it is not.
  options.limits.maxObjects = 9;
  const auto read = ReadNrbf(s.bytes, options);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().code, ErrorCode::LimitExceeded);
  options.limits.maxObjects = 10;
  EXPECT_TRUE(ReadNrbf(s.bytes, options));
}

TEST(NrbfReader, DeepNestingNeedsNoRecursion) {
  // Arrays inside arrays inside arrays: a recursive parser would run out of stack long before this.
  constexpr int kDepth = 100000;
  StreamBuilder s;
  s.Header();
  // Each array has length 1 and its single element is the next array, written inline, so no array
  // is complete until the innermost one is.
  for (int i = 1; i <= kDepth; ++i) s.U8(16).I32(i).I32(1);
  // One null fills the innermost slot, which completes the whole chain at once.
  s.U8(10).End();
  ReadOptions options;
  // Set to exactly the number of arrays, so the object limit does not end the read early.
  options.limits.maxObjects = kDepth;
  const auto read = ReadNrbf(s.bytes, options);
  ASSERT_TRUE(read) << read.error().Message();
  EXPECT_EQ(read.value().objects.size(), static_cast<size_t>(kDepth));
  // An object written inline is still stored as a reference: array 99999 holds the id 100000, not
  // a nested value.
  EXPECT_EQ(read.value().Values(*read.value().Find(kDepth - 1))[0].reference, kDepth);
}

TEST(NrbfReader, AcceptsIdsOfEitherSignAndReferencesBothWays) {
  // Root -5 holds a forward reference to 9 (written later at the top) and a backward one to itself.
  StreamBuilder s;
  // Declares class Node with two members typed as Node itself in library -3; the final -3 is the
  // library of the class.
  s.Header(-5).Library(-3).U8(5).I32(-5).Str("Node").I32(2).Str("next").Str("self").U8(4).U8(4).Str("Node").I32(-3)
      .Str("Node").I32(-3).I32(-3);
  s.U8(9).I32(9).U8(9).I32(-5);
  // Object 9 takes its layout from object -5 and sets both members to null, which is why the two
  // share a class index below.
  s.U8(1).I32(9).I32(-5).U8(10).U8(10);
  s.End();
  const auto read = ReadNrbf(s.bytes);
  ASSERT_TRUE(read) << read.error().Message();
  const Graph& g = read.value();
  EXPECT_EQ(g.Values(*g.Root())[0].reference, 9);
  EXPECT_EQ(g.Values(*g.Root())[1].reference, -5);
  EXPECT_EQ(g.Find(9)->classIndex, g.Root()->classIndex);
  EXPECT_EQ(g.LibraryName(-3), "Other.Build, Version=9.9.9.9");
}

TEST(NrbfReader, MalformedTextIsRepairedNotRefused) {
  // The literal is split because "\xffb" would be taken as one long hex escape.
  const auto read = ReadNrbf(StreamBuilder{}.Header().String(1, "a\xff" "b").End().bytes);
  ASSERT_TRUE(read);
  // The bad byte becomes U+FFFD, which is the three bytes EF BF BD in UTF-8, and the text around
  // it stays.
  EXPECT_EQ(read.value().Root()->text, "a\xef\xbf\xbd" "b");
}

}  // namespace
}  // namespace engine::nrbf
