using System;

namespace Orv.NativeSupport.Tests
{
    internal static class BufferReadsTests
    {
        private const string Value = "e4add9345ef7117e8f4d0a51059632340a52914af90fd2d62b0924624b5f15b5";

        // Stand-in exports: each writes what a DLL might, given the call number (0 or 1).
        private static Action<byte[]> Writes(Func<int, byte[]> bytesOfCall)
        {
            int call = 0;
            return buffer =>
            {
                byte[] bytes = bytesOfCall(call++);
                if (bytes != null)
                {
                    Array.Copy(bytes, buffer, bytes.Length);
                }
            };
        }

        internal static void Run(Suite suite)
        {
            suite.Case("binding read: 32 bytes written both times are the value, zero bytes in it included", () =>
            {
                byte[] bytes = Hex.Bytes(Value);
                bytes[0] = 0x00;
                bytes[31] = 0xFF;
                BindingValue? value = BufferReads.ReadBinding("GetBindingX", Writes(_ => bytes));
                Check.Equal(Hex.Of(bytes), value.HasValue ? value.Value.ToString() : null, "value");
            });

            suite.Case("binding read: nothing written is no value", () =>
                Check.True(!BufferReads.ReadBinding("GetBindingX", Writes(_ => null)).HasValue, "a value"));

            suite.Case("binding read: all 32 zero bytes written are a value only if the other buffer shows it", () =>
                Check.Equal(new string('0', 64), BufferReads.ReadBinding("GetBindingX", Writes(_ => new byte[32])).ToString(), "value"));

            Func<int, byte[]>[] disagreeing =
            {
                call => Hex.Bytes(Value.Substring(0, 32)),                       // 16 of 32 bytes
                call => call == 0 ? Hex.Bytes(Value) : null,                     // a value, then none
                call => call == 0 ? null : Hex.Bytes(Value),                     // none, then a value
                call => call == 0 ? Hex.Bytes(Value) : Hex.Bytes(Value.Replace('e', 'f')), // two values
            };
            string[] names = { "16 of 32 bytes", "a value, then none", "none, then a value", "two different values" };
            for (int i = 0; i < disagreeing.Length; i++)
            {
                Func<int, byte[]> writes = disagreeing[i];
                suite.Case("binding read: " + names[i] + " is an error, not a value", () =>
                {
                    var e = Check.Throws<InvalidOperationException>(() => BufferReads.ReadBinding("GetBindingVideo", Writes(writes)), "read");
                    Check.True(e.Message.StartsWith("GetBindingVideo gave two answers", StringComparison.Ordinal), "message names the export: " + e.Message);
                });
            }

            suite.Case("display read: the run written from byte 0, its zero and 0xFF bytes included", () =>
                Check.Equal("61ff6300", Hex.Of(BufferReads.ReadDisplay("GetDisplayX", Writes(_ => Hex.Bytes("61ff6300")))), "bytes"));

            suite.Case("display read: all 32 bytes written", () =>
            {
                string full = new string('a', 62) + "00";
                Check.Equal(full, Hex.Of(BufferReads.ReadDisplay("GetDisplayX", Writes(_ => Hex.Bytes(full)))), "bytes");
            });

            suite.Case("display read: nothing written is no text", () =>
                Check.Equal(null, BufferReads.ReadDisplay("GetDisplayX", Writes(_ => null)), "bytes"));

            Action<byte[]>[] faulty =
            {
                buffer => buffer[5] = 0x41,                                    // a byte after an unwritten one
                Writes(call => call == 0 ? Hex.Bytes("5043") : Hex.Bytes("504331")), // another text the second time
                Writes(call => call == 0 ? Hex.Bytes("5043") : null),          // a text, then none
            };
            string[] faultNames = { "a byte written after an untouched one", "a longer text the second time", "a text, then none" };
            for (int i = 0; i < faulty.Length; i++)
            {
                Action<byte[]> export = faulty[i];
                suite.Case("display read: " + faultNames[i] + " is an error", () =>
                    Check.Throws<InvalidOperationException>(() => BufferReads.ReadDisplay("GetDisplayComputerName", export), "read"));
            }
        }
    }
}
