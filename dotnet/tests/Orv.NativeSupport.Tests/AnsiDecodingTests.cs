using System.Collections.Generic;
using Xunit;

namespace Orv.NativeSupport.Tests
{
    public class AnsiDecodingTests
    {
        // This runtime's name among a row's "runtimes": mono, where the net462 build is tested
        // off Windows; .NET Framework on Windows and .NET 8 give the row's own text.
        private static readonly string Runtime = System.Type.GetType("Mono.Runtime") != null ? "mono" : "dotnet";

        // The shared table of decoded display texts, which the Python package's tests read too: the
        // text, or the one the row says this runtime gives.
        public static IEnumerable<object[]> SharedRows()
        {
            var table = Json.ReadObject(Repository.Path("reference", "decoding", "display-texts.json"));
            foreach (Dictionary<string, object?> row in Json.Rows(table, "rows"))
            {
                string text = (string)row["text"]!;
                if (row.TryGetValue("runtimes", out object? runtimes) && runtimes is Dictionary<string, object?> given &&
                    given.TryGetValue(Runtime, out object? ours))
                {
                    text = (string)ours!;
                }

                yield return new object[] { (string)row["name"]!, (string)row["bytes"]!, (int)row["codePage"]!, text };
            }
        }

        [Theory]
        [MemberData(nameof(SharedRows))]
        public void The_shared_decoding_table(string name, string bytes, int codePage, string text)
        {
            byte[] raw = Hex.Bytes(bytes);
            Assert.True(text == AnsiDecoding.Decode(raw, 0, raw.Length, codePage), name);
        }

        [Fact]
        public void Every_byte_of_1252_gives_one_character_and_no_code_page_throws()
        {
            var all = new byte[256];
            for (int i = 0; i < all.Length; i++)
            {
                all[i] = (byte)i;
            }

            Assert.Equal(256, AnsiDecoding.Decode(all, 0, 256, 1252).Length);
            foreach (int codePage in new[] { 65001, 932, 936, 949, 950, 1250, 1251, 1253, 874, 0, -1, 70000 })
            {
                AnsiDecoding.Decode(all, 0, 256, codePage);
            }
        }

        [Fact]
        public void A_byte_the_runtime_code_page_cannot_decode_is_U_FFFD_not_a_question_mark()
        {
            // 20127 (US-ASCII), which every runtime has, decodes no byte from 0x80 on: the
            // fallback shows there (mono's own tables for double-byte code pages write '?' themselves).
            byte[] bytes = Hex.Bytes("41d2ff");
            Assert.Equal("A\uFFFD\uFFFD", AnsiDecoding.Decode(bytes, 0, 3, 20127));
        }
    }
}
