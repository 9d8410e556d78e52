using System;
using System.Runtime.InteropServices;

namespace Orv.NativeSupport
{
    /// <summary>The two COM calls around a WMI read, so that tests can stand in for them.</summary>
    internal interface IComApartment
    {
        /// <summary><c>CoInitializeEx(NULL, COINIT_MULTITHREADED)</c>: its HRESULT.</summary>
        int EnterMultithreaded();

        /// <summary><c>CoUninitialize</c>, once for each successful <see cref="EnterMultithreaded"/>.</summary>
        void Leave();
    }

    /// <summary>
    /// Runs a WMI read on a thread in whatever COM state the caller left it: a thread without
    /// COM joins the multithreaded apartment for the call and leaves it again; a thread already
    /// in an apartment (either kind) keeps it.
    /// </summary>
    internal static class ComScope
    {
        // S_OK: COM started here; S_FALSE: the thread was in the MTA already; either way it is
        // one more initialisation to undo. RPC_E_CHANGED_MODE: the thread is in an STA.
        internal const int ChangedMode = unchecked((int)0x80010106);

        internal static T Run<T>(IComApartment com, Func<T> read)
        {
            int hr = com.EnterMultithreaded();
            if (hr == ChangedMode)
            {
                // A single-threaded apartment is COM enough for the DLL; its owner undoes it.
                return read();
            }

            if (hr < 0)
            {
                // Reading without COM would look like a machine without the component.
                Marshal.ThrowExceptionForHR(hr);
            }

            try
            {
                return read();
            }
            finally
            {
                // S_FALSE too: every successful CoInitializeEx is balanced by one CoUninitialize.
                com.Leave();
            }
        }
    }

    /// <summary>The real COM calls, for the real DLL on Windows.</summary>
    internal sealed class Ole32Apartment : IComApartment
    {
        private const uint Multithreaded = 0;  // COINIT_MULTITHREADED

        public int EnterMultithreaded() => NativeMethods.CoInitializeEx(IntPtr.Zero, Multithreaded);

        public void Leave() => NativeMethods.CoUninitialize();
    }
}
