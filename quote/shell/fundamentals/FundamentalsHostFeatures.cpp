// Registration of the two fundamentals hosts with the command hub.
#include "quote/shell/fundamentals/FundamentalsHostFeatures.h"

#include "quote/shell/ControlCenter.h"
#include "quote/shell/fundamentals/FundamentalsHost.h"
#include "quote/shell/fundamentals/TextFundamentalsHost.h"

namespace velmora {

void RegisterFundamentalsHosts(TControlCenter& center) {
  center.SetViewCreator(cwtStockInfo,
                        [&center] { return new TF10ChildForm(center, TF10ChildForm::DefaultLibrary()); });
  center.SetViewCreator(cwtCompanyInfo, [&center] { return new TF9ChildForm(center); });
}

}  // namespace velmora
