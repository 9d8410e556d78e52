using System.Collections.Generic;
using System.IO;

namespace Orv.NativeSupport.Tests
{
    internal static class AnsiDecodingTests
    {
        internal static void Run(Suite suite, string repository)
        {
            // The shared table of decoded display texts, which the Python package's tests read too.
            var table = Json.ReadObject(Path.Combine(repository, "reference", "decoding", "display-texts.json"));
            foreach (Dictionary<string, object> row in Json.Rows(table, "rows"))
            {
                suite.Case("decode " + (string)row["name"], () =>
                {
                    byte[] bytes = Hex.Bytes((string)row["bytes"]);
                    Check.Equal((string)row["text"], AnsiDecoding.Decode(bytes, 0, bytes.Length, (int)row["codePage"]), "text");
                });
            }

            suite.Case("decode: every byte of 1252 gives one character, and none throws in the other code pages", () =>
            {
                var all = new byte[256];
                for (int i = 0; i < all.Length; i++)
                {
                    all[i] = (byte)i;
                }

                Check.Equal(256, AnsiDecoding.Decode(all, 0, 256, 1252).Length, "1252 length");
                foreach (int codePage in new[] { 65001, 932, 936, 949, 950, 1250, 1251, 1253, 874, 0, -1, 70000 })
                {
                    AnsiDecoding.Decode(all, 0, 256, codePage);
                }
            });

            suite.Case("decode: a byte the runtime's code page has no character for is U+FFFD, not a question mark", () =>
            {
                // The runtime's decoder falls back for what it cannot decode (a broken double-byte
                // sequence in 932, say). Mono's own tables for those write '?' themselves, so the
                // fallback shows here through 20127 (US-ASCII), which every runtime has and which
                // decodes no byte from 0x80 on.
                Check.Equal("A\uFFFD\uFFFD", AnsiDecoding.Decode(Hex.Bytes("41d2ff"), 0, 3, 20127), "20127");
            });

            suite.Case("display text: only the bytes before the first zero are text; the bytes are kept whole", () =>
            {
                var text = new DisplayText(Hex.Bytes("4afc7267656e8000"), 1252);
                Check.Equal("J\u00FCrgen\u20AC", text.Text, "text");
                Check.Equal("4afc7267656e8000", Hex.Of(text.GetBytes()), "bytes");
                Check.Equal("DESK", new DisplayText(Hex.Bytes("4445534b"), 0).Text, "no zero");
            });
        }
    }
}
