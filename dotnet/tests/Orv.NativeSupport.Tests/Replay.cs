using System;
using System.Runtime.InteropServices;
using System.Text;

namespace Orv.NativeSupport.Tests
{
    /// <summary>The replay library's own export: which recorded machine the twelve exports answer for.</summary>
    internal static class Replay
    {
        [DllImport("OrvNativeSupportX64.dll", ExactSpelling = true)]
        private static extern int OrvReplayLoadSnapshot(byte[] utf8Path, [Out] byte[] message, uint messageSize);

        internal static void Load(string path)
        {
            byte[] utf8 = Encoding.UTF8.GetBytes(path + "\0");
            var message = new byte[1024];
            if (OrvReplayLoadSnapshot(utf8, message, (uint)message.Length) != 0)
            {
                int length = Array.IndexOf(message, (byte)0);
                throw new CheckFailed("the replay library rejected " + path + ": "
                    + Encoding.UTF8.GetString(message, 0, length < 0 ? message.Length : length));
            }
        }
    }
}
