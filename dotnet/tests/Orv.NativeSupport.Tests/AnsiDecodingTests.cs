namespace Orv.NativeSupport.Tests
{
    internal static class AnsiDecodingTests
    {
        private struct Row
        {
            internal string Name;
            internal int CodePage;
            internal string Bytes;
            internal string Text;
        }

        // Expected characters from the code page 1252 table Windows uses (MultiByteToWideChar, as
        // Unicode publishes it) and the Unicode standard's UTF-8 rules.
        private static readonly Row[] Rows =
        {
            new Row { Name = "1252: the euro sign and the Latin letters", CodePage = 1252, Bytes = "804afc72e9", Text = "\u20ACJ\u00FCr\u00E9" },
            new Row { Name = "1252: the five undefined bytes become C1 controls, as Windows gives them", CodePage = 1252, Bytes = "818d8f909d", Text = "\u0081\u008D\u008F\u0090\u009D" },
            new Row { Name = "1252: both ends of the 0x80 row and of the Latin-1 half", CodePage = 1252, Bytes = "829fa0ff", Text = "\u201A\u0178\u00A0\u00FF" },
            new Row { Name = "65001: two, three and four bytes", CodePage = 65001, Bytes = "c3b6e282acf09f9880", Text = "\u00F6\u20AC\uD83D\uDE00" },
            new Row { Name = "65001: a lone continuation byte and bytes that never begin one", CodePage = 65001, Bytes = "6180c0c1f5ff62", Text = "a\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDb" },
            new Row { Name = "65001: a cut sequence is one U+FFFD, and the byte after it stays itself", CodePage = 65001, Bytes = "f09f9841e282", Text = "\uFFFDA\uFFFD" },
            new Row { Name = "65001: overlong forms, a surrogate and past U+10FFFF", CodePage = 65001, Bytes = "e08080eda080f4908080", Text = "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD" },
            new Row { Name = "65001: the last of each range is accepted", CodePage = 65001, Bytes = "dfbfed9fbff48fbfbf", Text = "\u07FF\uD7FF\uDBFF\uDFFF" },
            new Row { Name = "an unknown code page: ASCII kept, the rest U+FFFD", CodePage = 1, Bytes = "41e942", Text = "A\uFFFDB" },
            new Row { Name = "ASCII reads alike in every code page", CodePage = 0, Bytes = "44455350", Text = "DESP" },
        };

        internal static void Run(Suite suite)
        {
            foreach (Row row in Rows)
            {
                suite.Case("decode " + row.Name, () =>
                {
                    byte[] bytes = Hex.Bytes(row.Bytes);
                    Check.Equal(row.Text, AnsiDecoding.Decode(bytes, 0, bytes.Length, row.CodePage), "text");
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
